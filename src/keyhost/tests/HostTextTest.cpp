/*
 * Runs quoteHostText over a table of byte strings and compares each whole result, so length,
 * replacement and order are checked together. A well-formed but unwanted character becomes one
 * box, while malformed input gets one box for each byte. Text over the limit keeps
 * maxQuotedCharacters - 1 characters and ends in an ellipsis, which brings it back to exactly the
 * limit.
 */
#include "HostText.h"

#include <gtest/gtest.h>

// A host's text as the window quotes it: the host may send any bytes, and the quote is always
// bounded, valid UTF-8 text without control characters.

namespace {

using namespace std::string_literals;

struct QuoteCase
{
    const char* name;
    std::string bytes;
    std::string quoted;
};

void PrintTo(const QuoteCase& c, std::ostream* out)
{
    *out << c.name;
}

class HostTextQuote : public testing::TestWithParam<QuoteCase>
{
};

TEST_P(HostTextQuote, IsBoundedValidAndPrintable)
{
    EXPECT_EQ(quoteHostText(GetParam().bytes), GetParam().quoted);
}

const std::string kBox = "\xef\xbf\xbd"; // U+FFFD
// U+2026, three bytes but a single character against the limit.
const std::string kEllipsis = "\xe2\x80\xa6";

// Repeats a whole multi-byte character, which std::string's fill constructor cannot do.
std::string repeated(const std::string& text, std::size_t times)
{
    std::string out;
    for (std::size_t i = 0; i < times; ++i)
        out += text;
    return out;
}

// A letter after a hex escape must not be a hex digit, or it would join the escape; hence the z's.
// In cutShort, two bytes of a three-byte character give two boxes, whereas c1Control's two bytes
// form one valid character and give one. Only the escape byte of a terminal sequence is replaced,
// so [2J stays as text.
INSTANTIATE_TEST_SUITE_P(
    Bytes, HostTextQuote,
    testing::Values(
        QuoteCase{"empty", "", ""},
        QuoteCase{"plain", "it does not export tesmarin_key_read",
                  "it does not export tesmarin_key_read"},
        QuoteCase{"chinese", "\xe5\xae\x83\xe6\xb2\xa1\xe6\x9c\x89",
                  "\xe5\xae\x83\xe6\xb2\xa1\xe6\x9c\x89"},
        QuoteCase{"fourByteCharacter", "\xf0\x9f\x94\x91 key", "\xf0\x9f\x94\x91 key"},
        QuoteCase{"controls", "a\nb\tc\rd\x1b[2Je\x7f",
                  "a" + kBox + "b" + kBox + "c" + kBox + "d" + kBox + "[2Je" + kBox},
        QuoteCase{"nul", "a\0b"s, "a" + kBox + "b"},
        QuoteCase{"c1Control", "a\xc2\x85z", "a" + kBox + "z"},
        QuoteCase{"directionOverride", "a\xe2\x80\xaez\xe2\x81\xa6", "a" + kBox + "z" + kBox},
        QuoteCase{"loneContinuation", "a\x80z", "a" + kBox + "z"},
        QuoteCase{"cutShort", "a\xe5\xae", "a" + kBox + kBox},
        QuoteCase{"overlong", "\xc0\xaf", kBox + kBox},
        QuoteCase{"surrogate", "\xed\xa0\x80", kBox + kBox + kBox},
        QuoteCase{"pastTheLastCodePoint", "\xf4\x90\x80\x80", kBox + kBox + kBox + kBox},
        QuoteCase{"invalidLeadByte", "\xff\xfe", kBox + kBox},
        QuoteCase{"atTheLimit", std::string(maxQuotedCharacters, 'x'),
                  std::string(maxQuotedCharacters, 'x')},
        QuoteCase{"oneOver", std::string(maxQuotedCharacters + 1, 'x'),
                  std::string(maxQuotedCharacters - 1, 'x') + kEllipsis},
        // Characters, not bytes, are counted.
        QuoteCase{"wideAtTheLimit", repeated("\xe9\x92\xa5", maxQuotedCharacters),
                  repeated("\xe9\x92\xa5", maxQuotedCharacters)},
        QuoteCase{"hugeGarbage", std::string(200 * 1024, '\xff'),
                  repeated(kBox, maxQuotedCharacters - 1) + kEllipsis}),
    [](const testing::TestParamInfo<QuoteCase>& info) { return info.param.name; });

} // namespace
