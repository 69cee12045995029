/*
 * Checks the UTF-8 decoder and the escaping of text through two tables of cases. Each row becomes
 * a GoogleTest case of its own, named by its `name` field. The first table pins down which byte
 * sequences count as a character, the second what escapedText() makes of control characters, stray
 * bytes and ordinary text.
 */
#include "EscapedText.h"

#include "Utf8Character.h"

#include <gtest/gtest.h>
#include <ostream>
#include <string>

namespace {

struct Decoding
{
    const char* name;
    std::string bytes;
    char32_t codePoint;
    std::size_t length; // 0: no well-formed character starts the bytes
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// Decoding. It prints the case's name in place of its raw bytes.
void PrintTo(const Decoding& c, std::ostream* os)
{
    *os << c.name;
}

// Rejected rows sit just past a limit or break one rule: F0 82 82 AC would decode to 0x20AC, below
// the 0x10000 that four bytes must reach, and F4 90 80 80 to 0x110000, one past the largest code
// point.
const Decoding decodings[] = {
    {"Ascii", "a", U'a', 1},
    {"Nul", std::string(1, '\0'), 0, 1},
    {"TwoBytes", "\xc3\xa9x", U'é', 2},
    {"ThreeBytes", "狗", U'狗', 3},
    {"FourBytes", "\xf0\x9f\x94\x91", 0x1F511, 4},
    {"LargestCodePoint", "\xf4\x8f\xbf\xbf", 0x10FFFF, 4},
    {"Empty", "", 0, 0},
    {"ContinuationByte", "\x80", 0, 0},
    {"LatinOneByte", "\xe9t\xe9", 0, 0},
    {"OverlongSlash", "\xc0\xaf", 0, 0},
    {"OverlongThreeBytes", "\xe0\x80\xaf", 0, 0},
    {"OverlongFourBytes", "\xf0\x82\x82\xac", 0, 0},
    {"Surrogate", "\xed\xa0\x80", 0, 0},
    {"PastUnicode", "\xf4\x90\x80\x80", 0, 0},
    {"LeadByteF8", "\xf8\x88\x80\x80\x80", 0, 0},
    {"CutShort", "\xe7\x8b", 0, 0},
    {"ContinuationMissing", "\xe7\x8bx", 0, 0},
};

class Utf8CharacterTest : public testing::TestWithParam<Decoding>
{
};

TEST_P(Utf8CharacterTest, ReadsOnlyWellFormedCharacters)
{
    const Decoding& c = GetParam();
    const Utf8Character character = firstUtf8Character(c.bytes);
    EXPECT_EQ(character.length, c.length);
    // A rejected sequence is judged by its length alone; its code point is not compared.
    if (c.length != 0) {
        EXPECT_EQ(character.codePoint, c.codePoint);
    }
}

INSTANTIATE_TEST_SUITE_P(Bytes, Utf8CharacterTest, testing::ValuesIn(decodings),
                         [](const testing::TestParamInfo<Decoding>& info) {
                             // GoogleTest requires these names to be unique and made of letters,
                             // digits and underscores.
                             return std::string(info.param.name);
                         });

struct Escaping
{
    const char* name;
    std::string text;
    std::string expected;
};

void PrintTo(const Escaping& c, std::ostream* os)
{
    *os << c.name;
}

// The explicit length 4 keeps the NUL and what follows it in the string. The C1 literal is split
// because a hex escape would otherwise swallow the digits "31". Backslashes already in a text are
// expected unchanged, as the Windows path shows.
const Escaping escapings[] = {
    {"PlainPathKept", "/home/操作员/keys/sample.key", "/home/操作员/keys/sample.key"},
    {"WindowsPathKept", "C:\\new\\x41.dll", "C:\\new\\x41.dll"},
    {"LineBreaksByName", "a\nb\r\tc", "a\\nb\\r\\tc"},
    {"TerminalEscape", "key\x1b[2J.so", "key\\x1b[2J.so"},
    {"NulAndDelete", std::string("a\0b\x7f", 4), "a\\x00b\\x7f"},
    {"C1Character",
     "a\xc2\x9b"
     "31m",
     "a\\u009b31m"},
    {"ByteOutsideUtf8", "caf\xe9.key", "caf\\xe9.key"},
    {"CharacterCutShort", "\xe7\x8b", "\\xe7\\x8b"},
    {"Surrogate", "\xed\xa0\x80", "\\xed\\xa0\\x80"},
    {"CharacterBeyondTheBasicPlane", "\xf0\x9f\x94\x91", "\xf0\x9f\x94\x91"},
    {"Empty", "", ""},
};

class EscapedTextTest : public testing::TestWithParam<Escaping>
{
};

TEST_P(EscapedTextTest, LeavesNoControlCharacterAndNoStrayByte)
{
    EXPECT_EQ(escapedText(GetParam().text), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Texts, EscapedTextTest, testing::ValuesIn(escapings),
                         [](const testing::TestParamInfo<Escaping>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
