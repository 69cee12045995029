#pragma once

#include <string>
#include <string_view>
#include <windows.h>

// The system's own words for `error`, in UTF-8, followed by the error's number, which is what a
// support page is searched by. A message with a place for a name ("%1 is not a valid Win32
// application") gets `name` there.
std::string systemErrorText(DWORD error, std::wstring_view name = {});
