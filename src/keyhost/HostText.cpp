#include "HostText.h"

namespace {

constexpr char32_t replacement = U'\uFFFD';

// The code point that starts `bytes`, and how many bytes it takes; U+FFFD for one byte when
// they start no well-formed sequence (an overlong form, a surrogate, a value past U+10FFFF or a
// sequence cut short).
std::pair<char32_t, std::size_t> decodeOne(std::string_view bytes)
{
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
    const unsigned char first = byte(0);
    if (first < 0x80)
        return {first, 1};
    std::size_t length;
    char32_t value;
    char32_t smallest;
    if ((first & 0xe0) == 0xc0) {
        length = 2;
        value = first & 0x1f;
        smallest = 0x80;
    } else if ((first & 0xf0) == 0xe0) {
        length = 3;
        value = first & 0x0f;
        smallest = 0x800;
    } else if ((first & 0xf8) == 0xf0) {
        length = 4;
        value = first & 0x07;
        smallest = 0x10000;
    } else {
        return {replacement, 1};
    }
    if (bytes.size() < length)
        return {replacement, 1};
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xc0) != 0x80)
            return {replacement, 1};
        value = (value << 6) | (byte(i) & 0x3f);
    }
    if (value < smallest || value > 0x10ffff || (value >= 0xd800 && value <= 0xdfff))
        return {replacement, 1};
    return {value, length};
}

// Control characters (C0, DEL, C1), and the marks and embeddings that change the direction of
// the text after them, which could make the window's own words read otherwise.
bool unfitToQuote(char32_t c)
{
    return c < 0x20 || (c >= 0x7f && c <= 0x9f) || c == 0x061c || c == 0x200e || c == 0x200f ||
           (c >= 0x202a && c <= 0x202e) || (c >= 0x2066 && c <= 0x2069);
}

void appendUtf8(std::string& out, char32_t c)
{
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xc0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3f));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xe0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3f));
        out += static_cast<char>(0x80 | (c & 0x3f));
    } else {
        out += static_cast<char>(0xf0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3f));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3f));
        out += static_cast<char>(0x80 | (c & 0x3f));
    }
}

} // namespace

std::string quoteHostText(std::string_view bytes)
{
    std::string quoted;
    std::size_t characters = 0;
    while (!bytes.empty()) {
        const auto [c, length] = decodeOne(bytes);
        bytes.remove_prefix(length);
        // The last place holds the text's last character, or says that more was cut.
        if (++characters == maxQuotedCharacters && !bytes.empty()) {
            appendUtf8(quoted, U'\u2026');
            break;
        }
        appendUtf8(quoted, unfitToQuote(c) ? replacement : c);
    }
    return quoted;
}
