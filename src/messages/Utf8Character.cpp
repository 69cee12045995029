/*
 * Decodes and checks UTF-8 one character at a time. The lead byte fixes the length, the
 * continuation bytes add six bits each, and the finished code point is then checked against its
 * range. isUtf8() repeats this over the whole input, with length 0 as the sign of failure.
 */
#include "Utf8Character.h"

namespace {

bool isContinuation(unsigned char byte)
{
    return (byte & 0xC0) == 0x80;
}

} // namespace

Utf8Character firstUtf8Character(std::string_view bytes)
{
    if (bytes.empty())
        return {};
    const auto lead = static_cast<unsigned char>(bytes[0]);
    if (lead < 0x80)
        return {lead, 1};
    // The lead byte gives the length and the bits it carries; the smallest code point of each
    // length rules out the longer forms of shorter ones.
    std::size_t length = 0;
    char32_t code = 0;
    char32_t smallest = 0;
    if ((lead & 0xE0) == 0xC0) {
        length = 2, code = lead & 0x1F, smallest = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, code = lead & 0x0F, smallest = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, code = lead & 0x07, smallest = 0x10000;
    } else {
        return {};
    }
    if (bytes.size() < length)
        return {};
    for (std::size_t i = 1; i < length; ++i) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        if (!isContinuation(byte))
            return {};
        code = code << 6 | (byte & 0x3F);
    }
    // C0 AF decodes to 0x2F, below the 0x80 that two bytes must reach; ED A0 80 decodes to the
    // surrogate 0xD800.
    if (code < smallest || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return {};
    return {code, length};
}

bool isUtf8(std::string_view bytes)
{
    while (!bytes.empty()) {
        const std::size_t length = firstUtf8Character(bytes).length;
        if (length == 0)
            return false;
        // The length is at least 1 here, so the loop ends; empty input counts as well-formed.
        bytes.remove_prefix(length);
    }
    return true;
}

bool isControlCharacter(char32_t c)
{
    return c < 0x20 || (c >= 0x7F && c <= 0x9F);
}
