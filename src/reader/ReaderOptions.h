#pragma once

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// The options that are this program's own; the rest of the command line is the window's.
struct ReaderOptions
{
    bool json = false;
    bool force = false; // --save-image may replace a file that is there
    std::optional<std::filesystem::path> saveImage;
    std::optional<std::filesystem::path> expect;
    std::vector<const char*> keyArguments; // what the window's command line parses
    std::string error;                     // why the command line is wrong, if it is
};

inline constexpr std::string_view jsonOption = "--json";
inline constexpr std::string_view saveImageOption = "--save-image";
inline constexpr std::string_view expectOption = "--expect";
inline constexpr std::string_view forceOption = "--force";

// Takes this program's options out of `arguments` (after the program's name, in UTF-8). Like the
// window's, an option takes its file as the next argument or after '='; given twice, the last
// one counts.
ReaderOptions readerOptions(std::span<const char* const> arguments);
