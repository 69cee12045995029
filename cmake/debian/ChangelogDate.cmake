# The date of a Debian changelog entry (RFC 5322, as `date -R` writes it) for a release day
# written YYYY-MM-DD. Debian's tools reject a day of the week that does not match the date, so
# it is computed (Sakamoto's method) rather than written by hand.
function(debian_changelog_date release_day out_var)
    if(NOT release_day MATCHES "^([0-9][0-9][0-9][0-9])-([0-9][0-9])-([0-9][0-9])$")
        message(FATAL_ERROR "Release day '${release_day}' is not written as YYYY-MM-DD")
    endif()
    set(year ${CMAKE_MATCH_1})
    math(EXPR month_index "${CMAKE_MATCH_2} - 1")
    set(day ${CMAKE_MATCH_3})
    if(month_index LESS 0 OR month_index GREATER 11)
        message(FATAL_ERROR "Release day '${release_day}' has no such month")
    endif()

    set(month_names Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
    set(month_offsets 0 3 2 5 0 3 5 1 4 6 2 4)
    set(day_names Sun Mon Tue Wed Thu Fri Sat)
    list(GET month_names ${month_index} month_name)
    list(GET month_offsets ${month_index} offset)
    # January and February count as the end of the year before, so a leap day falls last.
    set(y ${year})
    if(month_index LESS 2)
        math(EXPR y "${year} - 1")
    endif()
    math(EXPR weekday "(${y} + ${y} / 4 - ${y} / 100 + ${y} / 400 + ${offset} + ${day}) % 7")
    list(GET day_names ${weekday} day_name)
    set(${out_var} "${day_name}, ${day} ${month_name} ${year} 00:00:00 +0000" PARENT_SCOPE)
endfunction()
