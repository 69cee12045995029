# The Windows packages: an installer (NSIS) and a ZIP of the same files. Both hold the program and
# the command line and the key host they start beside themselves at the top of their folder, the
# sample key with its description, and the licence when there is one;
# the installer adds a Start-menu folder with the program's shortcut and the uninstaller's.
install(TARGETS tesmarin-upgrader tesmarin-keyhost RUNTIME DESTINATION .)
# The command line beside the window, started from a command prompt and so not on the Start
# menu, and the schema of its JSON.
install(TARGETS tesmarin-read RUNTIME DESTINATION .)
install(FILES ${PROJECT_SOURCE_DIR}/src/reader/tesmarin-read.schema.json DESTINATION .)
install(FILES ${PROJECT_SOURCE_DIR}/keys/sample.key ${PROJECT_SOURCE_DIR}/keys/sample.md
        DESTINATION keys)
if(EXISTS ${PROJECT_SOURCE_DIR}/LICENSE)
    install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION .)
    set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
endif()

set(CPACK_GENERATOR "NSIS;ZIP")
set(CPACK_PACKAGE_NAME tesmarin-upgrader)
set(CPACK_PACKAGE_VENDOR Tesmarin)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Shows the record stored on a Tesmarin hardware key")
set(package_file_name tesmarin-upgrader-${PROJECT_VERSION}-win64)
set(CPACK_PACKAGE_FILE_NAME ${package_file_name})
set(CPACK_PACKAGE_INSTALL_DIRECTORY "Tesmarin Upgrader")
set(CPACK_PACKAGE_INSTALL_REGISTRY_KEY "Tesmarin Upgrader")
# The shortcut carries the window's own title.
set(CPACK_PACKAGE_EXECUTABLES "tesmarin-upgrader;版本升级器")

# NSIS builds a 32-bit installer unless told otherwise, and the program is 64-bit: the 64-bit
# stub installs into the 64-bit Program Files and runs where no 32-bit Windows layer is.
set(CPACK_NSIS_DEFINES "Target amd64-unicode")
set(CPACK_NSIS_INSTALL_ROOT "$PROGRAMFILES64")
# The installer, its Start-menu folder and its entry among the installed programs carry the
# window's title too.
set(CPACK_NSIS_PACKAGE_NAME 版本升级器)
set(CPACK_NSIS_DISPLAY_NAME 版本升级器)
set(CPACK_NSIS_EXECUTABLES_DIRECTORY .)
set(CPACK_NSIS_INSTALLED_ICON_NAME tesmarin-upgrader.exe)
set(CPACK_NSIS_ENABLE_UNINSTALL_BEFORE_INSTALL ON)
set(CPACK_NSIS_MODIFY_PATH OFF)

include(CPack)

# The packages' test: both made from this build into a folder of the test's own, the installer
# run silently under Wine in a prefix of its own, everything looked for, and the program of each
# package made to read the sample key it carries.
set(test_packages ${CMAKE_BINARY_DIR}/test-packages)
add_test(NAME windows_packages
         COMMAND bash -c "\"$1\" -G 'NSIS;ZIP' -B \"$2\" >/dev/null && \"$3\" \"$2/$4.exe\" \"$2/$4.zip\" \"$5\""
                 windows_packages ${CMAKE_CPACK_COMMAND} ${test_packages}
                 ${PROJECT_SOURCE_DIR}/scripts/check-windows-installer ${package_file_name}
                 $<TARGET_FILE:ReadCommandTest>
         WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
set_tests_properties(windows_packages PROPERTIES TIMEOUT 300)
