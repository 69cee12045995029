#pragma once

#include "MessageId.h"

#include <string_view>

// One message in every language the program speaks, made at build time from the translation
// file.
struct MessageTexts
{
    std::string_view name; // the msgctxt that names it in the translation file
    std::string_view english;
    std::string_view chinese;
};

extern const MessageTexts messageCatalog[messageCount];
