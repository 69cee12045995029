#include "CommandLine.h"

#include "EscapedText.h"
#include "KeySource.h"
#include "Message.h"
#include "PathText.h"
#include "TerminalText.h"
#include "VirtualKey.h"

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

namespace {

constexpr std::string_view keyDriverOption = "--key-driver";
constexpr std::string_view keyImageOption = "--key-image";

// A terminal's usual width; a wider one shows the same lines.
constexpr std::size_t terminalColumns = 79;

CommandLine invalid(std::string error)
{
    return {CommandLine::Action::Invalid, {}, std::move(error)};
}

} // namespace

CommandLine parseCommandLine(std::span<const char* const> arguments, Language language)
{
    CommandLine commandLine;
    for (auto argument = arguments.begin(); argument != arguments.end(); ++argument) {
        const std::string_view text = *argument;
        if (text == "--help")
            return {CommandLine::Action::ShowHelp, {}, {}};
        if (text == "--version")
            return {CommandLine::Action::ShowVersion, {}, {}};

        std::optional<std::filesystem::path>* target = nullptr;
        std::string_view option;
        for (const auto& [name, path] : {std::pair{keyDriverOption, &commandLine.key.driver},
                                         std::pair{keyImageOption, &commandLine.key.image}}) {
            if (text == name || (text.starts_with(name) && text[name.size()] == '=')) {
                target = path;
                option = name;
            }
        }
        if (target == nullptr)
            return invalid(message(text.starts_with('-') ? MessageId::UnknownOption
                                                         : MessageId::UnexpectedArgument,
                                   language, {escapedText(text)}));

        std::string_view value;
        if (text.size() > option.size()) {
            value = text.substr(option.size() + 1);
        } else if (argument + 1 != arguments.end()) {
            value = *++argument;
        } else {
            return invalid(message(MessageId::OptionNeedsPath, language, {option}));
        }
        // An empty path is more likely an unset shell variable than a wish for no key.
        if (value.empty())
            return invalid(message(MessageId::OptionNeedsPath, language, {option}));
        *target = pathFromText(value);
    }
    return commandLine;
}

std::string helpText(std::string_view program, const std::filesystem::path& installedDriver,
                     HelpLayout layout, Language language, const ProgramHelp& page)
{
    const std::string path = message(MessageId::HelpPath, language);
    std::vector<std::pair<std::string, std::string>> options;
    for (const ProgramHelp::Option& option : page.options)
        options.emplace_back(option.name, message(option.description, language));
    options.insert(options.end(), {
                                      {std::string(keyDriverOption) + " " + path,
                                       message(MessageId::HelpKeyDriver, language)},
                                      {std::string(keyImageOption) + " " + path,
                                       message(MessageId::HelpKeyImage, language)},
                                      {"--help", message(MessageId::HelpHelp, language)},
                                      {"--version", message(MessageId::HelpVersion, language)},
                                  });
    const std::string keyChoice =
        message(MessageId::HelpKeyChoice, language,
                {KeySource::driverVariable, VirtualKey::environmentVariable});
    const bool terminal = layout == HelpLayout::Terminal;

    std::string text = message(MessageId::HelpUsage, language, {program}) + "\n" +
                       message(page.summary, language) + "\n\n";
    std::size_t nameWidth = 0;
    for (const auto& option : options)
        nameWidth = std::max(nameWidth, terminalWidth(option.first));
    for (const auto& [name, description] : options) {
        if (terminal)
            text += "  " + name + std::string(nameWidth - terminalWidth(name) + 2, ' ') +
                    description + "\n";
        else
            text += message(MessageId::HelpOptionInBox, language, {name, description}) + "\n";
    }
    text += "\n";
    text += terminal ? wrapForTerminal(keyChoice, terminalColumns) : keyChoice + "\n";
    if (!installedDriver.empty())
        text += message(MessageId::HelpInstalledDriver, language) + "\n" + (terminal ? "  " : "") +
                shownPath(installedDriver) + "\n";
    if (page.statuses.empty())
        return text;

    text.append("\n").append(message(MessageId::HelpExitStatus, language)).append("\n");
    for (const auto& [status, meaning] : page.statuses) {
        const std::string number = std::to_string(status);
        const std::string said = message(meaning, language);
        if (!terminal) {
            text += message(MessageId::HelpOptionInBox, language, {number, said}) + "\n";
            continue;
        }
        // The meaning in a column of its own, its lines indented below the first.
        const std::string indent(2 + number.size() + 2, ' ');
        text += "  " + number + "  " +
                wrapForTerminal(said, terminalColumns, indent).substr(indent.size());
    }
    return text;
}

std::string versionText(std::string_view name)
{
    return std::string(name) + " " TESMARIN_VERSION "\n";
}
