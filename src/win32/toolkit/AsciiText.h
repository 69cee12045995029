#pragma once

#include <string>
#include <string_view>

// `text` for an error message or a test's output, which take narrow text: every character
// outside ASCII becomes '?'. The names in a form's description are ASCII.
std::string asciiText(std::wstring_view text);
