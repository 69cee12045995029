#pragma once

#include "TextDecoder.h"

// Decodes the key's byte text as Windows decodes code page 936, whatever code page the system or
// the user runs under: on Windows with the system's own table, elsewhere through iconv, with
// Windows' own mappings where they differ. A byte below 0x80 is ASCII, a lead byte takes the next
// byte as its trail byte, and what has no character (a lead byte at the end, before a NUL or
// before a byte that is no trail byte) becomes one '?'. A NUL byte is a character like any other
// and ends nothing.
class CodePage936Decoder final : public TextDecoder
{
public:
    std::u16string decode(std::string_view bytes) const override;
};
