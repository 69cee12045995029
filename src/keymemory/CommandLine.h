#pragma once

#include "KeySource.h"
#include "Language.h"
#include "MessageId.h"

#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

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

// What one program's help says beyond what every program's does: the program in one sentence,
// the options it takes besides the key options (listed first), and what its exit statuses mean
// (none: the help lists none).
struct ProgramHelp
{
    struct Option
    {
        std::string_view name;
        MessageId description;
    };
    struct ExitStatus
    {
        int status;
        MessageId meaning;
    };

    MessageId summary = MessageId::HelpSummary;
    std::vector<Option> options;
    std::vector<ExitStatus> statuses;
};

// The help, in the user's language: the usage, `page`'s summary, the options, how the key is
// chosen and, when `installedDriver` is not empty, where a driver beside the program is looked
// for, then `page`'s exit statuses. The window's page is the default one.
std::string helpText(std::string_view program, const std::filesystem::path& installedDriver,
                     HelpLayout layout, Language language = userLanguage(),
                     const ProgramHelp& page = {});

// What --version prints: the program's name and its version, words no language changes.
std::string versionText(std::string_view name = "tesmarin-upgrader");
