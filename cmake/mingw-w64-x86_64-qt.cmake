# Cross-compiling for 64-bit Windows with Debian's MinGW-w64 (POSIX thread
# model) against a shared Qt built by scripts/build-qt-windows.sh. Unlike
# mingw-w64-x86_64.cmake nothing is linked statically: Qt and the GCC runtime
# are DLLs that ship beside the programs.
#   cmake -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64-qt.cmake \
#         -DCMAKE_PREFIX_PATH=<Qt for Windows> -DQT_HOST_PATH=/usr ...
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64-x86_64.cmake)
set(CMAKE_EXE_LINKER_FLAGS_INIT "")

# Packages may also come from CMAKE_PREFIX_PATH, where the Windows Qt lives,
# while its host tools (moc, rcc, uic) are found through QT_HOST_PATH.
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE BOTH)

# Debian keeps its host Qt's CMake packages under the multiarch folder.
if(NOT QT_HOST_PATH_CMAKE_DIR AND EXISTS /usr/lib/x86_64-linux-gnu/cmake/Qt6HostInfo)
  set(QT_HOST_PATH_CMAKE_DIR /usr/lib/x86_64-linux-gnu/cmake CACHE PATH "")
endif()
