# What `cmake --install` puts where, and the packages CPack makes of it: on
# Linux the GNU layout and a Debian package; on Windows one folder holding the
# programs with everything they need, as an NSIS installer and a zip.
include(GNUInstallDirs)

if(WIN32)
  set(menuvane_bindir .)
  set(menuvane_datadir .)
else()
  set(menuvane_bindir ${CMAKE_INSTALL_BINDIR})
  set(menuvane_datadir ${CMAKE_INSTALL_DATADIR}/menuvane)
endif()

install(TARGETS menuvane-cli RUNTIME DESTINATION ${menuvane_bindir})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/examples/ DESTINATION ${menuvane_datadir}/examples)
# The editor lists the language files it finds here, relative to itself.
install(DIRECTORY ${PROJECT_SOURCE_DIR}/lang/ DESTINATION ${menuvane_datadir}/lang
        FILES_MATCHING PATTERN "*.lng")

if(MENUVANE_BUILD_UI AND NOT WIN32)
  install(TARGETS menuvane RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(FILES ${PROJECT_SOURCE_DIR}/dist/org.menuvane.Menuvane.desktop
          DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES ${PROJECT_SOURCE_DIR}/dist/org.menuvane.Menuvane.svg
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
  install(FILES ${PROJECT_SOURCE_DIR}/dist/org.menuvane.Menuvane.metainfo.xml
          DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
elseif(MENUVANE_BUILD_UI)
  install(TARGETS menuvane RUNTIME DESTINATION .)
  # Qt's DLLs, plugins and translations, and the MinGW runtime, beside the
  # programs; qt.conf points Qt there. A build on Windows itself leaves that
  # to Qt's windeployqt.
  install(FILES ${PROJECT_SOURCE_DIR}/dist/windows/qt.conf DESTINATION .)
endif()
if(MENUVANE_BUILD_UI AND WIN32 AND CMAKE_CROSSCOMPILING)
  get_filename_component(menuvane_qt_prefix "${Qt6_DIR}/../../.." ABSOLUTE)
  install(CODE "
    execute_process(COMMAND bash \"${PROJECT_SOURCE_DIR}/scripts/deploy-qt-windows.sh\"
                            \"${menuvane_qt_prefix}\" \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}\"
                    RESULT_VARIABLE deployed)
    if(NOT deployed EQUAL 0)
      message(FATAL_ERROR \"Putting Qt beside the programs failed\")
    endif()")
endif()

set(CPACK_PACKAGE_NAME menuvane)
set(CPACK_PACKAGE_VENDOR "Menuvane")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Editor for the user menus of Total Commander")
set(CPACK_PACKAGE_CONTACT "Menuvane developers <menuvane@localhost>")
set(CPACK_STRIP_FILES ON)
if(WIN32)
  # Menuvane-<version>-win64.exe and .zip. The installer goes to Program
  # Files, adds a Start-menu entry and an uninstaller; the program then keeps
  # its settings in %APPDATA%, the zip's copy beside itself.
  set(CPACK_GENERATOR NSIS ZIP)
  set(CPACK_PACKAGE_FILE_NAME "Menuvane-${PROJECT_VERSION}-win64")
  set(CPACK_PACKAGE_INSTALL_DIRECTORY Menuvane)
  set(CPACK_PACKAGE_INSTALL_REGISTRY_KEY Menuvane)
  set(CPACK_PACKAGE_EXECUTABLES menuvane Menuvane)
  set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/dist/windows/License.txt)
  # A 64-bit installer (NSIS makes 32-bit ones unless told), as the program is.
  set(CPACK_NSIS_DEFINES "Target amd64-unicode")
  set(CPACK_NSIS_PACKAGE_NAME Menuvane)
  set(CPACK_NSIS_DISPLAY_NAME Menuvane)
  set(CPACK_NSIS_INSTALL_ROOT "$PROGRAMFILES64")
  set(CPACK_NSIS_MUI_ICON ${PROJECT_SOURCE_DIR}/dist/menuvane.ico)
  set(CPACK_NSIS_MUI_UNIICON ${PROJECT_SOURCE_DIR}/dist/menuvane.ico)
  set(CPACK_NSIS_INSTALLED_ICON_NAME menuvane.exe)
  set(CPACK_NSIS_ENABLE_UNINSTALL_BEFORE_INSTALL ON)
  set(CPACK_NSIS_MANIFEST_DPI_AWARE ON)
  set(CPACK_NSIS_EXECUTABLES_DIRECTORY .)
  set(CPACK_NSIS_MUI_FINISHPAGE_RUN menuvane.exe)
else()
  set(CPACK_GENERATOR DEB)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_SECTION utils)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
endif()
include(CPack)
