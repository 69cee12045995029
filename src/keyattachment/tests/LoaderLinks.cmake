# Fails unless the driver loader (KeyDriver) is linked into the key host and into none of
# PROGRAMS: a window or a reader that links it could load a driver into its own process.
# Run as: cmake -DNM=... -DHOST=... -DPROGRAMS=a;b -P LoaderLinks.cmake
function(loader_symbols program result)
    execute_process(COMMAND ${NM} --demangle ${program}
        OUTPUT_VARIABLE symbols RESULT_VARIABLE failed ERROR_VARIABLE error)
    if(failed)
        message(FATAL_ERROR "${NM} cannot list the symbols of ${program}: ${error}")
    endif()
    string(REGEX MATCHALL "KeyDriver::[A-Za-z~]+" found "${symbols}")
    set(${result} "${found}" PARENT_SCOPE)
endfunction()

loader_symbols(${HOST} in_host)
if(NOT in_host)
    message(FATAL_ERROR "The key host ${HOST} shows no loader symbols; the check sees nothing.")
endif()
foreach(program IN LISTS PROGRAMS)
    loader_symbols(${program} found)
    if(found)
        list(REMOVE_DUPLICATES found)
        message(FATAL_ERROR "${program} links the driver loader: ${found}")
    endif()
endforeach()
