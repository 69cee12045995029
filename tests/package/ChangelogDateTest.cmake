# The changelog's date line against dates whose day of the week is known, around the turns of
# the year and of the leap rules.
include(${CMAKE_CURRENT_LIST_DIR}/../../cmake/debian/ChangelogDate.cmake)

set(cases
    "2026-12-13=Sun, 13 Dec 2026 00:00:00 +0000"
    "2003-07-05=Sat, 05 Jul 2003 00:00:00 +0000"
    "2023-12-31=Sun, 31 Dec 2023 00:00:00 +0000"
    "2024-01-01=Mon, 01 Jan 2024 00:00:00 +0000"
    "2000-02-29=Tue, 29 Feb 2000 00:00:00 +0000"
    "1900-02-28=Wed, 28 Feb 1900 00:00:00 +0000"
    "1900-03-01=Thu, 01 Mar 1900 00:00:00 +0000"
    "2100-03-01=Mon, 01 Mar 2100 00:00:00 +0000")
set(failures 0)
foreach(case IN LISTS cases)
    string(REGEX MATCH "^([^=]*)=(.*)$" _ "${case}")
    set(day ${CMAKE_MATCH_1})
    set(expected ${CMAKE_MATCH_2})
    debian_changelog_date(${day} actual)
    if(NOT actual STREQUAL expected)
        message("${day}: expected '${expected}', got '${actual}'")
        math(EXPR failures "${failures} + 1")
    endif()
endforeach()
if(failures)
    message(FATAL_ERROR "${failures} changelog dates are wrong")
endif()
