/*
 * Checks the message catalog in two ways. One suite runs over each message id and tests that its
 * Chinese and English texts are in the right language, by comparing terminal width with byte
 * count. The other fills chosen messages with arguments and compares the whole result, including
 * arguments that look like placeholders and arguments left out.
 */
#include "Message.h"

#include "MessageCatalog.h"
#include "TerminalText.h"

#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <vector>

// Each message by the name code knows it by, rather than by its number's bytes. Beside
// MessageId, where GoogleTest looks for it.
static void PrintTo(MessageId id, std::ostream* os)
{
    *os << messageCatalog[static_cast<std::size_t>(id)].name;
}

namespace {

// Relies on ids being numbered from 0 to messageCount - 1 without gaps, the same numbering that
// PrintTo uses to index the catalog. A message added to the catalog is then tested without a
// change here.
std::vector<MessageId> allMessages()
{
    std::vector<MessageId> ids;
    for (std::size_t i = 0; i < messageCount; ++i)
        ids.push_back(static_cast<MessageId>(i));
    return ids;
}

class EveryMessage : public testing::TestWithParam<MessageId>
{
};

// The build refuses an empty translation; this catches one left in English, or a Chinese text
// pasted into the English side.
TEST_P(EveryMessage, HasChineseTextAndEnglishText)
{
    const std::string chinese = message(GetParam(), Language::Chinese);
    const std::string english = message(GetParam(), Language::English);
    EXPECT_GT(terminalWidth(chinese), 0u);
    // Width equals size for plain ASCII, one column and one byte each. A common Chinese character
    // takes three bytes but two columns, so "需要" has size 6 and width 4.
    EXPECT_NE(terminalWidth(chinese), chinese.size()) << chinese << " has no Chinese character";
    // This holds the English side to ASCII: a curly quote, three bytes in one column, would fail
    // too.
    EXPECT_EQ(terminalWidth(english), english.size()) << english << " is not English";
}

INSTANTIATE_TEST_SUITE_P(Catalog, EveryMessage, testing::ValuesIn(allMessages()),
                         [](const testing::TestParamInfo<MessageId>& info) {
                             // PrintToString ends in the PrintTo above, so the catalog's names
                             // become test names and must be valid and unique as such.
                             return testing::PrintToString(info.param);
                         });

struct Filling
{
    const char* name;
    MessageId id;
    Language language;
    // Views do not own their text; the rows use string literals, which live as long as the
    // program.
    std::vector<std::string_view> arguments;
    std::string expected;
};

void PrintTo(const Filling& c, std::ostream* os)
{
    *os << c.name;
}

// The expected texts repeat the catalog's wording, so rewording one of these messages means
// changing its row. The "%2 %1" row shows that an inserted argument is not searched for
// placeholders again.
const Filling fillings[] = {
    {"EmptyArgumentShowsQuotes",
     MessageId::UnexpectedArgument,
     Language::English,
     {""},
     "unexpected argument \"\""},
    {"ChineseTakesArgument",
     MessageId::UnknownOption,
     Language::Chinese,
     {"--kye"},
     "未知的选项 \"--kye\""},
    {"TwoArgumentsInOrder",
     MessageId::HelpKeyChoice,
     Language::English,
     {"A_VAR", "B_VAR"},
     "Without an option, the variables A_VAR and B_VAR name a driver or an image. An option wins "
     "over a variable, and a driver over an image. When nothing names a key, the key driver "
     "installed beside the program is used, if there is one."},
    {"ArgumentHoldingPlaceholderStaysAsIs",
     MessageId::HelpUsage,
     Language::English,
     {"%2 %1"},
     "Usage: %2 %1 [OPTION]..."},
    {"PercentSignInArgument",
     MessageId::OptionNeedsPath,
     Language::Chinese,
     {"100%"},
     "100% 需要一个路径"},
    {"MissingArgumentLeavesPlaceholder",
     MessageId::OptionNeedsPath,
     Language::English,
     {},
     "%1 needs a path"},
};

class MessageFilling : public testing::TestWithParam<Filling>
{
};

TEST_P(MessageFilling, PutsArgumentsInPlace)
{
    const Filling& filling = GetParam();
    std::string text;
    // A braced list has its length fixed where it is written, so each argument count needs its own
    // call.
    switch (filling.arguments.size()) {
    case 0:
        text = message(filling.id, filling.language);
        break;
    case 1:
        text = message(filling.id, filling.language, {filling.arguments[0]});
        break;
    // Reads exactly two arguments; a row with three needs a branch of its own, or its third would
    // be dropped.
    default:
        text = message(filling.id, filling.language, {filling.arguments[0], filling.arguments[1]});
    }
    EXPECT_EQ(text, filling.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, MessageFilling, testing::ValuesIn(fillings),
                         [](const testing::TestParamInfo<Filling>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
