#pragma once

#include <filesystem>
#include <string>
#include <string_view>

// Paths as UTF-8 text, for messages and for the command line. Windows keeps paths in UTF-16 and
// std::filesystem converts its narrow strings through the C runtime's code page there, which
// loses every character outside it; UTF-8 carries any path. On Linux both are the same bytes.
std::string pathText(const std::filesystem::path& path);
std::filesystem::path pathFromText(std::string_view utf8);

// A path as a message shows it: its text with control characters, and bytes that are no part of
// a UTF-8 character, written as escapes (see escapedText).
std::string shownPath(const std::filesystem::path& path);
