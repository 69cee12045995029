# Installation and the Debian package: the program, its desktop entry, icon, metainfo, manual
# page, licence and changelog, laid out where desktops, software centres and Debian's tools
# look for them. The package is built from these same rules (cpack -G DEB).
include(GNUInstallDirs)
include(${CMAKE_CURRENT_LIST_DIR}/debian/ChangelogDate.cmake)

set(CPACK_PACKAGE_NAME tesmarin-upgrader)
set(TESMARIN_PACKAGE_MAINTAINER
    "Tesmarin upgrader maintainers <maintainers@tesmarin-upgrader.invalid>"
    CACHE STRING "Maintainer of the Debian package, as 'name <address>'")

# The id desktops and software centres know the program by. The desktop entry and the
# metainfo are named after it, and the window hands it to the desktop (on Wayland, its app
# id), which matches the running window to its menu entry and icon.
set(TESMARIN_APP_ID io.github.tesmarin.upgrader)
set(app_dir ${PROJECT_SOURCE_DIR}/src/qt/window)
set(metainfo ${app_dir}/${TESMARIN_APP_ID}.metainfo.xml)
target_compile_definitions(tesmarin-upgrader PRIVATE TESMARIN_APP_ID="${TESMARIN_APP_ID}")

# The metainfo's release list is the release history, newest first. Its newest entry has to be
# this version: its day dates the changelog and the manual page.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${metainfo})
file(STRINGS ${metainfo} newest_release REGEX "<release " LIMIT_COUNT 1)
if(NOT newest_release MATCHES "version=\"([^\"]*)\" date=\"([^\"]*)\"")
    message(FATAL_ERROR "${metainfo} lists no release with a version and a date")
endif()
if(NOT CMAKE_MATCH_1 STREQUAL PROJECT_VERSION)
    message(FATAL_ERROR "The newest release in ${metainfo} is ${CMAKE_MATCH_1}, "
                        "not ${PROJECT_VERSION}: add a release entry for it")
endif()
set(TESMARIN_RELEASE_DATE ${CMAKE_MATCH_2})
debian_changelog_date(${TESMARIN_RELEASE_DATE} TESMARIN_CHANGELOG_DATE)

# Debian's copyright file in its machine-readable form, from the licence itself: the copyright
# line, then the licence text with each line indented and each blank line written as " .".
file(READ ${PROJECT_SOURCE_DIR}/LICENSE license)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/LICENSE)
if(NOT license MATCHES "Copyright \\(c\\) ([^\n]+)\n+(.*[^\n])\n*$")
    message(FATAL_ERROR "LICENSE has no 'Copyright (c)' line followed by the licence text")
endif()
set(TESMARIN_COPYRIGHT ${CMAKE_MATCH_1})
string(REPLACE "\n\n" "\n.\n" license_text "${CMAKE_MATCH_2}")
string(REPLACE "\n" "\n " license_text " ${license_text}")
set(TESMARIN_LICENSE_TEXT "${license_text}")

set(package_docs ${PROJECT_BINARY_DIR}/package-docs)
configure_file(${CMAKE_CURRENT_LIST_DIR}/debian/copyright.in ${package_docs}/copyright @ONLY)
configure_file(${CMAKE_CURRENT_LIST_DIR}/debian/changelog.in ${package_docs}/changelog @ONLY)
configure_file(${app_dir}/tesmarin-upgrader.1.in ${package_docs}/tesmarin-upgrader.1 @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/src/reader/tesmarin-read.1.in ${package_docs}/tesmarin-read.1
               @ONLY)
# The Chinese manual pages keep the English pages' names, in the Chinese manual's folder.
configure_file(${app_dir}/tesmarin-upgrader.zh_CN.1.in ${package_docs}/zh_CN/tesmarin-upgrader.1
               @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/src/reader/tesmarin-read.zh_CN.1.in
               ${package_docs}/zh_CN/tesmarin-read.1 @ONLY)

# Debian keeps changelogs and manual pages compressed, at the highest level and without a time
# stamp, so that the same sources give the same package.
find_program(GZIP_EXECUTABLE gzip REQUIRED)
set(compressed_docs)
foreach(document changelog tesmarin-upgrader.1 tesmarin-read.1 zh_CN/tesmarin-upgrader.1
                 zh_CN/tesmarin-read.1)
    add_custom_command(OUTPUT ${package_docs}/${document}.gz
                       COMMAND ${GZIP_EXECUTABLE} -9 -n -k -f ${package_docs}/${document}
                       DEPENDS ${package_docs}/${document}
                       VERBATIM)
    list(APPEND compressed_docs ${package_docs}/${document}.gz)
endforeach()
add_custom_target(package-docs ALL DEPENDS ${compressed_docs})

# The program links only against the system's Qt, so the installed copy needs no run path of
# its own to find libraries next to it.
set_target_properties(tesmarin-upgrader PROPERTIES INSTALL_RPATH "")
install(TARGETS tesmarin-upgrader RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${app_dir}/${TESMARIN_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${metainfo} DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
# The window's own icon, under the name the desktop entry asks for. The icon theme reads XPM
# as well as PNG, so the one picture serves both the window and the menu.
install(FILES ${PROJECT_SOURCE_DIR}/src/form/Tesmarin.xpm
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/32x32/apps
        RENAME tesmarin-upgrader.xpm)
install(FILES ${package_docs}/tesmarin-upgrader.1.gz ${package_docs}/tesmarin-read.1.gz
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${package_docs}/zh_CN/tesmarin-upgrader.1.gz ${package_docs}/zh_CN/tesmarin-read.1.gz
        DESTINATION ${CMAKE_INSTALL_MANDIR}/zh_CN/man1)
# The command line beside the window, and the schema of its JSON, where its manual page says.
set_target_properties(tesmarin-read PROPERTIES INSTALL_RPATH "")
install(TARGETS tesmarin-read RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${PROJECT_SOURCE_DIR}/src/reader/tesmarin-read.schema.json
        DESTINATION ${CMAKE_INSTALL_DATADIR}/tesmarin-upgrader)
# The package is native (its sources are the project's own), so its changelog is changelog.gz
# rather than changelog.Debian.gz.
install(FILES ${package_docs}/copyright ${package_docs}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "${TESMARIN_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "shows the record stored on a Tesmarin hardware key")
# Debian wraps nothing itself: each line of the long description is a line of the package's
# control file and has to stay within 80 columns.
set(CPACK_PACKAGE_DESCRIPTION [[
A single window that reads the key number, product edition, record date,
usage type, membership, options, project number, payment mode and packs
from an attached hardware key. It only reads: nothing is written to the
key or stored on disk. The command tesmarin-read reads the key once and
prints the record as text or JSON, for support staff and scripts.]])
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
# dpkg-shlibdeps names the libraries the program links against (the C and C++ runtimes and Qt,
# whose libqt6gui6 also carries the X11 platform plugin), each at the version the build needs.
# The window asks for the Song face by its Windows name; the AR PL UMing faces stand in for it.
# Qt's own words (the buttons of message boxes) come in Chinese from Qt's translations.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-arphic-uming, qt6-translations-l10n")
include(CPack)

add_subdirectory(${PROJECT_SOURCE_DIR}/tests/package ${PROJECT_BINARY_DIR}/tests/package)
# The key host, which every key driver runs in, lives in the program's library folder, where
# the program looks for it (../lib/tesmarin-upgrader/ from its own folder).
set_target_properties(tesmarin-keyhost PROPERTIES INSTALL_RPATH "")
install(TARGETS tesmarin-keyhost RUNTIME DESTINATION lib/tesmarin-upgrader)
