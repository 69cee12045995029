# Registers a GoogleTest program with CTest. Natively each case is a test of its own. Under Wine,
# where every process start costs about a second, the program runs once with all its cases and
# GoogleTest's own output names any case that fails.
function(tesmarin_add_test_program target)
    if(CMAKE_CROSSCOMPILING)
        add_test(NAME ${target} COMMAND ${target})
    else()
        gtest_discover_tests(${target})
    endif()
endfunction()
