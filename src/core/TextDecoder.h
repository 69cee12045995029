#pragma once

#include <string>
#include <string_view>

// Turns the key's byte text, written in the simplified-Chinese ANSI code page (code page 936),
// into UTF-16. Each platform decodes with its own means; all must give the same text for the
// same bytes. NUL bytes are kept, so a run of ASCII bytes keeps its length.
class TextDecoder
{
public:
    virtual ~TextDecoder() = default;

    virtual std::u16string decode(std::string_view bytes) const = 0;
};
