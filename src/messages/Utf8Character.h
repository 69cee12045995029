#pragma once

#include <cstddef>
#include <string_view>

// The character that starts a run of bytes, read as UTF-8.
struct Utf8Character
{
    char32_t codePoint = 0;
    std::size_t length = 0; // bytes it takes; 0 when the bytes start no well-formed character
};

// The first character of `bytes`. Its length is 0 when `bytes` is empty or starts with no
// well-formed UTF-8 sequence: a continuation byte, a form longer than needed, a surrogate, a code
// point past U+10FFFF, or a sequence cut short.
Utf8Character firstUtf8Character(std::string_view bytes);

// Whether all of `bytes` is well-formed UTF-8.
bool isUtf8(std::string_view bytes);

// Whether `c` is a control character: C0 (U+0000 to U+001F), DEL or C1 (U+0080 to U+009F).
bool isControlCharacter(char32_t c);
