# Registers a GoogleTest program with CTest. Natively each case is a test of its own. Under Wine,
# where every process start costs about a second, the program runs once with all its cases and
# GoogleTest's own output names any case that fails. PROPERTIES go to every test made.
function(tesmarin_add_test_program target)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "PROPERTIES")
    if(CMAKE_CROSSCOMPILING)
        add_test(NAME ${target} COMMAND ${target})
        if(arg_PROPERTIES)
            set_tests_properties(${target} PROPERTIES ${arg_PROPERTIES})
        endif()
    else()
        gtest_discover_tests(${target} PROPERTIES ${arg_PROPERTIES})
    endif()
endfunction()
