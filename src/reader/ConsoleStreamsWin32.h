#pragma once

#include "OutputFault.h"

#include <optional>
#include <string_view>
#include <windows.h>

// Writes UTF-8 text to a standard handle: to a console as UTF-16 through WriteConsoleW, which
// shows every character whatever the console's code page; to a file or a pipe as the UTF-8
// bytes themselves, without a byte-order mark. Returns why not all of it was written, if so.
std::optional<OutputFault> writeStandard(DWORD handle, std::string_view utf8);
