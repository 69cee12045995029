#include "CommandLine.h"

#include "KeyDriver.h"
#include "PathText.h"
#include "VirtualKey.h"

#include <optional>

namespace {

constexpr std::string_view keyDriverOption = "--key-driver";
constexpr std::string_view keyImageOption = "--key-image";

CommandLine invalid(std::string error)
{
    return {CommandLine::Action::Invalid, {}, std::move(error)};
}

} // namespace

CommandLine parseCommandLine(std::span<const char* const> arguments)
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
            return invalid(text.starts_with('-') ? "unknown option " + std::string(text)
                                                 : "unexpected argument " + std::string(text));

        std::string_view value;
        if (text.size() > option.size()) {
            value = text.substr(option.size() + 1);
        } else if (argument + 1 != arguments.end()) {
            value = *++argument;
        } else {
            return invalid(std::string(option) + " needs a path");
        }
        // An empty path is more likely an unset shell variable than a wish for no key.
        if (value.empty())
            return invalid(std::string(option) + " needs a path");
        *target = pathFromText(value);
    }
    return commandLine;
}

std::string helpText(std::string_view program, const std::filesystem::path& installedDriver)
{
    std::string text = "Usage: " + std::string(program) + " [OPTION]...\n";
    text += "Shows the record stored on a Tesmarin hardware key.\n"
            "\n"
            "  --key-driver PATH  read the key through the key driver library at PATH\n"
            "  --key-image PATH   read a virtual key: the key image file at PATH\n"
            "  --help             show this help and exit\n"
            "  --version          show the version and exit\n"
            "\n";
    text += "Without an option, the variables " + std::string(KeyDriver::environmentVariable) +
            " and " + std::string(VirtualKey::environmentVariable) +
            " name a driver\n"
            "or an image. An option wins over a variable, and a driver over an image. When "
            "nothing names\n"
            "a key, the key driver installed beside the program is used";
    if (!installedDriver.empty())
        text += ", if there is one:\n  " + pathText(installedDriver);
    text += "\n";
    return text;
}

std::string versionText()
{
    return "tesmarin-upgrader " TESMARIN_VERSION "\n";
}
