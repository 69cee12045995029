/*
 * Narrows text one wchar_t at a time, so a surrogate pair yields two '?'.
 */
#include "AsciiText.h"

std::string asciiText(std::wstring_view text)
{
    std::string out;
    out.reserve(text.size());
    for (const wchar_t c : text)
        out += c < 0x80 ? static_cast<char>(c) : '?';
    return out;
}
