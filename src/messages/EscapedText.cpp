#include "EscapedText.h"

#include "Utf8Character.h"

#include <array>
#include <cstdio>

namespace {

std::string escape(const char* format, unsigned value)
{
    std::array<char, 8> text{};
    std::snprintf(text.data(), text.size(), format, value);
    return text.data();
}

std::string escapedControl(char32_t c)
{
    switch (c) {
    case U'\n':
        return "\\n";
    case U'\r':
        return "\\r";
    case U'\t':
        return "\\t";
    default:
        break;
    }
    return escape(c < 0x80 ? "\\x%02x" : "\\u%04x", static_cast<unsigned>(c));
}

} // namespace

std::string escapedText(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    while (!text.empty()) {
        const Utf8Character character = firstUtf8Character(text);
        if (character.length == 0) {
            out += escape("\\x%02x", static_cast<unsigned char>(text[0]));
            text.remove_prefix(1);
            continue;
        }
        if (isControlCharacter(character.codePoint))
            out += escapedControl(character.codePoint);
        else
            out.append(text.substr(0, character.length));
        text.remove_prefix(character.length);
    }
    return out;
}
