# What `cmake --install` puts where (GNU layout), and the Debian package CPack
# makes of it.
include(GNUInstallDirs)

install(TARGETS menuvane-cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/examples/ DESTINATION ${CMAKE_INSTALL_DATADIR}/menuvane/examples)
# The editor lists the language files it finds here, relative to itself.
install(DIRECTORY ${PROJECT_SOURCE_DIR}/lang/ DESTINATION ${CMAKE_INSTALL_DATADIR}/menuvane/lang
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
  install(TARGETS menuvane RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()

set(CPACK_PACKAGE_NAME menuvane)
set(CPACK_PACKAGE_VENDOR "Menuvane")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Editor for the user menus of Total Commander")
set(CPACK_PACKAGE_CONTACT "Menuvane developers <menuvane@localhost>")
set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
include(CPack)
