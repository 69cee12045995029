#include "ReaderOptions.h"

#include "Message.h"
#include "PathText.h"

ReaderOptions readerOptions(std::span<const char* const> arguments)
{
    ReaderOptions options;
    for (auto argument = arguments.begin(); argument != arguments.end(); ++argument) {
        const std::string_view text = *argument;
        if (text == jsonOption) {
            options.json = true;
            continue;
        }
        if (text == forceOption) {
            options.force = true;
            continue;
        }
        std::optional<std::filesystem::path>* target = nullptr;
        std::string_view option;
        for (const auto& [name, file] : {std::pair{saveImageOption, &options.saveImage},
                                         std::pair{expectOption, &options.expect}}) {
            if (text == name || (text.starts_with(name) && text[name.size()] == '=')) {
                target = file;
                option = name;
            }
        }
        if (target == nullptr) {
            options.keyArguments.push_back(*argument);
            continue;
        }
        std::string_view value;
        if (text.size() > option.size())
            value = text.substr(option.size() + 1);
        else if (argument + 1 != arguments.end())
            value = *++argument;
        // An empty file name is more likely an unset shell variable than a wish.
        if (value.empty()) {
            options.error = message(MessageId::OptionNeedsPath, {option});
            return options;
        }
        *target = pathFromText(value);
    }
    return options;
}
