#include "Message.h"

#include "MessageCatalog.h"

#include <vector>

std::string message(MessageId id, Language language,
                    std::initializer_list<std::string_view> arguments)
{
    const MessageTexts& texts = messageCatalog[static_cast<std::size_t>(id)];
    const std::string_view pattern = language == Language::Chinese ? texts.chinese : texts.english;
    const std::vector<std::string_view> values(arguments);

    // One pass, so that an argument holding "%2" is never replaced in its turn.
    std::string text;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const std::size_t index = i + 1 < pattern.size() ? std::size_t(pattern[i + 1] - '1') : 9;
        if (pattern[i] == '%' && index < values.size()) {
            text += values[index];
            ++i;
        } else {
            text += pattern[i];
        }
    }
    return text;
}

std::string message(MessageId id, std::initializer_list<std::string_view> arguments)
{
    return message(id, userLanguage(), arguments);
}

std::string sentences(std::string_view first, std::string_view second)
{
    std::string text(first);
    if (userLanguage() == Language::English)
        text += ' ';
    text += second;
    return text;
}
