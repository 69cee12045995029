#pragma once

#include <string>
#include <windows.h>

// MessageBoxW with a box that never outgrows the work area of its monitor. The system sizes a
// box to its whole text, however long, and a box taller than the screen hides its buttons; this
// one shows as much of a long text as fits, cut with an ellipsis, and places the box whole
// within the work area. The whole text is the caller's to keep elsewhere.
int fittedMessageBox(HWND owner, const std::wstring& text, const wchar_t* caption, UINT type);
