# Registers a GoogleTest program with CTest. Natively each case is a test of its own. Under Wine,
# where every process start costs about a second, the program runs once with all its cases and
# GoogleTest's own output names any case that fails; it runs under LOCALE (C.UTF-8 unless given),
# in the Wine prefix of that locale. PROPERTIES go to every test made.
function(tesmarin_add_test_program target)
    cmake_parse_arguments(arg "" "LOCALE" "PROPERTIES;ENVIRONMENT" ${ARGN})
    if(CMAKE_CROSSCOMPILING)
        if(NOT arg_LOCALE)
            set(arg_LOCALE C.UTF-8)
        endif()
        set_property(GLOBAL APPEND PROPERTY TESMARIN_WINE_LOCALES ${arg_LOCALE})
        add_test(NAME ${target} COMMAND ${target})
        set_tests_properties(${target} PROPERTIES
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
