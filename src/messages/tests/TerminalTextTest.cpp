/*
 * Checks wrapping and width measurement on short texts whose columns can be counted by hand. Each
 * wrapping row gives a paragraph, a limit, an indent and the exact output, so blanks and the final
 * line break are compared as well.
 */
#include "TerminalText.h"

#include <gtest/gtest.h>
#include <ostream>
#include <string>

namespace {

struct Wrapping
{
    const char* name;
    std::string paragraph;
    // Includes the indent: with two blanks in front, "one two" fills 9 columns exactly and "three"
    // moves down.
    std::size_t columns;
    std::string indent;
    std::string expected;
};

void PrintTo(const Wrapping& c, std::ostream* os)
{
    *os << c.name;
}

// In 8 columns four Chinese characters fill a line. In 12, "环境变量" takes 8 and "TESMARIN" another
// 8, so the Latin word moves down whole. An empty paragraph gives no line at all.
const Wrapping wrappings[] = {
    {"FitsOnOneLine", "short text", 20, "", "short text\n"},
    {"BreaksAtBlanks", "one two three four", 9, "", "one two\nthree\nfour\n"},
    {"IndentCounts", "one two three", 9, "  ", "  one two\n  three\n"},
    {"LongWordStaysWhole", "a /very/long/path b", 6, "", "a\n/very/long/path\nb\n"},
    {"RunsOfBlanksCollapse", "a   b", 10, "", "a b\n"},
    // Each Chinese character takes two columns, and a line may break between two of them.
    {"ChineseBreaksBetweenCharacters", "选项优先于环境变量", 8, "", "选项优先\n于环境变\n量\n"},
    {"BlankBetweenChineseAndLatinKept", "变量 TESMARIN_KEY 和", 40, "", "变量 TESMARIN_KEY 和\n"},
    {"LatinAfterChineseMovesWhole", "环境变量TESMARIN", 12, "", "环境变量\nTESMARIN\n"},
    {"Empty", "", 10, "", ""},
};

class TerminalTextTest : public testing::TestWithParam<Wrapping>
{
};

TEST_P(TerminalTextTest, WrapsWithinColumns)
{
    const Wrapping& wrapping = GetParam();
    const std::string text = wrapForTerminal(wrapping.paragraph, wrapping.columns, wrapping.indent);
    EXPECT_EQ(text, wrapping.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, TerminalTextTest, testing::ValuesIn(wrappings),
                         [](const testing::TestParamInfo<Wrapping>& info) {
                             return std::string(info.param.name);
                         });

TEST(TerminalWidth, CountsWideCharactersTwice)
{
    EXPECT_EQ(terminalWidth("abc"), 3u);
    EXPECT_EQ(terminalWidth("读狗"), 4u);
    EXPECT_EQ(terminalWidth("用法：x"), 7u); // the full-width colon is wide too
    // Two bytes but one column, which tells columns apart from bytes.
    EXPECT_EQ(terminalWidth("é"), 1u);
}

} // namespace
