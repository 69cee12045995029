#pragma once

#include "TextDecoder.h"

// Decodes ASCII as itself and any other byte as U+FFFD: enough to see which bytes a field took.
class AsciiDecoder : public TextDecoder
{
public:
    std::u16string decode(std::string_view bytes) const override
    {
        std::u16string text;
        for (const char byte : bytes)
            text += static_cast<unsigned char>(byte) < 0x80 ? char16_t(byte) : u'\uFFFD';
        return text;
    }
};
