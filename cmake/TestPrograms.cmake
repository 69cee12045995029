# The drive a test program names the source and build trees' files by. Wine shows the build
# machine's root as drive Z:, and the tests run in folders on drive C:, where a path without its
# drive would lead nowhere.
if(CMAKE_CROSSCOMPILING)
    set(TESMARIN_TEST_DRIVE Z:)
else()
    set(TESMARIN_TEST_DRIVE "")
endif()

# Registers a GoogleTest program with CTest. Natively each case is a test of its own. Under Wine,
# where every process start costs about a second, the program runs once with all its cases and
# GoogleTest's own output names any case that fails; it runs under LOCALE (C.UTF-8 unless given),
# in the Wine prefix of that locale. NAME (the target's name unless given) names the test, so that
# one program may be registered once for each of several locales. PROPERTIES go to every test made.
function(tesmarin_add_test_program target)
    cmake_parse_arguments(arg "" "LOCALE;NAME" "PROPERTIES;ENVIRONMENT" ${ARGN})
    if(NOT arg_NAME)
        set(arg_NAME ${target})
    endif()
    if(CMAKE_CROSSCOMPILING)
        if(NOT arg_LOCALE)
            set(arg_LOCALE C.UTF-8)
        endif()
        set_property(GLOBAL APPEND PROPERTY TESMARIN_WINE_LOCALES ${arg_LOCALE})
        add_test(NAME ${arg_NAME} COMMAND ${target})
        set_tests_properties(${arg_NAME} PROPERTIES
            ENVIRONMENT "LC_ALL=${arg_LOCALE};${arg_ENVIRONMENT}" ${arg_PROPERTIES})
    else()
        if(arg_ENVIRONMENT)
            list(APPEND arg_PROPERTIES ENVIRONMENT "${arg_ENVIRONMENT}")
        endif()
        gtest_discover_tests(${target} PROPERTIES ${arg_PROPERTIES})
    endif()
endfunction()

# Writes the locales the Windows tests run under, one a line, to wine-locales in the build tree:
# scripts/test-windows makes a Wine prefix for each before the tests start.
function(tesmarin_write_wine_locales)
    get_property(locales GLOBAL PROPERTY TESMARIN_WINE_LOCALES)
    list(REMOVE_DUPLICATES locales)
    list(JOIN locales "\n" text)
    file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/wine-locales CONTENT "${text}\n")
endfunction()
