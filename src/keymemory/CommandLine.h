#pragma once

#include "KeySource.h"
#include "Language.h"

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
// argument or after '='; given twice, the last one counts. An error names what was typed, in the
// user's language.
CommandLine parseCommandLine(std::span<const char* const> arguments,
                             Language language = userLanguage());

// Where the help is shown: a terminal lays out the options in columns and breaks lines to its
// width; a message box breaks its own lines, so there each option takes one line of its own.
enum class HelpLayout
{
    Terminal,
    Box,
};

// The help, in the user's language; `installedDriver` is where a driver beside the program is
// looked for.
std::string helpText(std::string_view program, const std::filesystem::path& installedDriver,
                     HelpLayout layout, Language language = userLanguage());

// What --version prints: the program and its version, words no language changes.
std::string versionText();
