#pragma once

#include <string>
#include <windows.h>

// The text of `window`, whatever its length.
std::wstring windowText(HWND window);
