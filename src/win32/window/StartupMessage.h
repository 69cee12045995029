#pragma once

#include <string_view>
#include <windows.h>

// A message of the start-up, before the window opens, in a message box under the window's
// title: a program of the Windows subsystem has no console to print to. `icon` is one of the
// MB_ICON... values. Returns once the box is closed: true, or false when it could not be shown.
bool showStartupMessage(std::string_view utf8Text, UINT icon);
