# Installation and the Debian package: the program, its desktop entry and its icon, laid out
# where desktops look for them. The package is built from these same rules (cpack -G DEB).
include(GNUInstallDirs)

# The program links only against the system's Qt, so the installed copy needs no run path of
# its own to find libraries next to it.
set_target_properties(tesmarin-upgrader PROPERTIES INSTALL_RPATH "")
install(TARGETS tesmarin-upgrader RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${PROJECT_SOURCE_DIR}/src/app/tesmarin-upgrader.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
# The window's own icon, under the name the desktop entry asks for. The icon theme reads XPM
# as well as PNG, so the one picture serves both the window and the menu.
install(FILES ${PROJECT_SOURCE_DIR}/src/app/Tesmarin.xpm
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/32x32/apps
        RENAME tesmarin-upgrader.xpm)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tesmarin-upgrader)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Tesmarin upgrader developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Shows the record stored on a Tesmarin hardware key")
set(CPACK_PACKAGE_DESCRIPTION "A single window that reads the key number, product edition, \
record date, usage type, membership, options, project number, payment mode and packs from an \
attached hardware key. It only reads: nothing is written to the key or stored on disk.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
# Debian ships Qt's X11 platform plugin (libqxcb.so) in libqt6gui6 itself. The window asks for
# the Song face by its Windows name; the AR PL UMing faces stand in for it on every screen, and
# WenQuanYi Bitmap Song, closer to it, on unscaled screens.
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "libqt6core6 (>= 6.4), libqt6gui6 (>= 6.4), libqt6widgets6 (>= 6.4), fonts-arphic-uming")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xfonts-wqy")
include(CPack)
