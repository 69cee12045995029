#pragma once

#include "TextDecoder.h"

// Decodes the key's byte text with the system's own table for code page 936, whatever code page
// the user runs under. A NUL byte is a character like any other and ends nothing: a lead byte
// right before it stays a lone lead byte, shown as '?'.
class CodePage936Decoder final : public TextDecoder
{
public:
    std::u16string decode(std::string_view bytes) const override;
};
