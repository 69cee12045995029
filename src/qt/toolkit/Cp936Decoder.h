#pragma once

#include "TextDecoder.h"

// Decodes byte text as Windows decodes code page 936, whatever the system's own code page:
// a byte below 0x80 is ASCII, a lead byte takes the next byte as its trail byte, and what has
// no character (a lead byte at the end, before a NUL or before a byte that is no trail byte)
// becomes one '?'.
class Cp936Decoder : public TextDecoder
{
public:
    std::u16string decode(std::string_view bytes) const override;
};
