#pragma once

#include "KeySource.h"

#include <filesystem>
#include <span>
#include <string>
#include <string_view>

// The program's command line: the key to read, or a request for help or the version.
struct CommandLine
{
    enum class Action
    {
        Run,
        ShowHelp,
        ShowVersion,
        Invalid, // `error` says why
    };

    Action action = Action::Run;
    KeyOptions key;
    std::string error;
};

// Parses the arguments after the program's name, in UTF-8. Options take their path as the next
// argument or after '='; given twice, the last one counts.
CommandLine parseCommandLine(std::span<const char* const> arguments);

// What --help prints; `installedDriver` is where a driver beside the program is looked for.
std::string helpText(std::string_view program, const std::filesystem::path& installedDriver);

// What --version prints.
std::string versionText();
