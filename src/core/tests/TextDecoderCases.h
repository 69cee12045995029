#pragma once

#include <array>
#include <ostream>
#include <string_view>

// What the window shows for the key's byte text: the text Windows gives for code page 936. Every
// platform's TextDecoder must give exactly this.
struct TextDecoderCase
{
    const char* name;
    std::string_view bytes;
    std::u16string_view text;

    friend std::ostream& operator<<(std::ostream& out, const TextDecoderCase& c)
    {
        return out << c.name;
    }
};

using namespace std::string_view_literals;

inline constexpr std::array textDecoderCases{
    TextDecoderCase{"empty", ""sv, u""sv},
    TextDecoderCase{"ASCII", " 12345"sv, u" 12345"sv},
    TextDecoderCase{"NULs kept", "A\0\0B"sv, u"A\0\0B"sv},
    TextDecoderCase{"GB2312 text", "\xB9\xB7\xBA\xC5"sv, u"狗号"sv},
    TextDecoderCase{"GBK beyond GB2312", "\x81\x40\xFE\x4F"sv, u"丂\uFA29"sv},
    TextDecoderCase{"ideographic space", "\xA1\xA1"sv, u"\u3000"sv},
    TextDecoderCase{"byte 0x80", "a\x80z"sv, u"a\u20ACz"sv},
    TextDecoderCase{"byte 0xFF", "a\xFFz"sv, u"a\uF8F5z"sv},
    TextDecoderCase{"lead byte at the end", "ab\xB9"sv, u"ab?"sv},
    TextDecoderCase{"lead byte before a NUL",
                    "\xB9\0"
                    "1"sv,
                    u"?\0"
                    u"1"sv},
    TextDecoderCase{"invalid trail byte",
                    "\xB9\x7F"
                    "z"sv,
                    u"?z"sv},
    TextDecoderCase{"blank as trail byte", "\x81 1"sv, u"?1"sv},
    TextDecoderCase{"digit as trail byte",
                    "\xB9"
                    "05"sv,
                    u"?5"sv},
    TextDecoderCase{"GB18030 four-byte sequence", "\x81\x30\x81\x30"sv, u"??"sv},
    TextDecoderCase{"user-defined area", "\xAA\xA1\xF8\xA1"sv, u"\uE000\uE234"sv},
    TextDecoderCase{"private use where GB18030 differs", "\xA6\xD9\xFE\x50"sv, u"\uE78D\uE815"sv},
    TextDecoderCase{"bad byte between characters", "\xB9\xB7\xFF\xBA\xC5"sv, u"狗\uF8F5号"sv},
};
