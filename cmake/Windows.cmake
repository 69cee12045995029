# Settings of the Windows build: the wide Win32 API, GoogleTest from source, and the tests run
# under Wine in a prefix of the build's own.
add_compile_definitions(UNICODE _UNICODE WIN32_LEAN_AND_MEAN NOMINMAX _WIN32_WINNT=0x0A00)

set(TESMARIN_GOOGLETEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest's source tree")
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
add_subdirectory(${TESMARIN_GOOGLETEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)

# Each test program runs under Wine in the prefix of its locale, under wine/ in the build tree
# (scripts/wine-env says why).
set(TESMARIN_WINE_ROOT ${CMAKE_BINARY_DIR}/wine CACHE PATH "Folder of the tests' Wine prefixes")
set(CMAKE_CROSSCOMPILING_EMULATOR ${PROJECT_SOURCE_DIR}/scripts/wine-in-locale ${TESMARIN_WINE_ROOT})
cmake_language(DEFER DIRECTORY ${PROJECT_SOURCE_DIR} CALL tesmarin_write_wine_locales)
