#include "ShownDateFormat.h"

#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <vector>

namespace {

struct Rewriting
{
    std::string name;
    std::u16string format;
    // What shownDateFormats gives: four-digit years, then without padding blanks, then also
    // without leading zeros.
    std::vector<std::u16string> shown;

    friend void PrintTo(const Rewriting& c, std::ostream* os) { *os << c.name; }
};

const std::vector<Rewriting> rewritings{
    {"ChineseYearFirst", u"yyyy/M/d", {u"yyyy/M/d", u"yyyy/M/d", u"yyyy/M/d"}},
    {"GermanTwoDigitYear", u"dd.MM.yy", {u"dd.MM.yyyy", u"dd.MM.yyyy", u"d.M.yyyy"}},
    {"AmericanTwoDigitYear", u"M/d/yy", {u"M/d/yyyy", u"M/d/yyyy", u"M/d/yyyy"}},
    {"OneLetterYear", u"d/M/y", {u"d/M/yyyy", u"d/M/yyyy", u"d/M/yyyy"}},
    {"FiveLetterYearStays", u"yyyyy-MM-dd", {u"yyyyy-MM-dd", u"yyyyy-MM-dd", u"yyyyy-M-d"}},
    {"HungarianPaddedDots", u"yyyy. MM. dd.", {u"yyyy. MM. dd.", u"yyyy.MM.dd.", u"yyyy.M.d."}},
    {"SlovakPaddedDots", u"d. M. yyyy", {u"d. M. yyyy", u"d.M.yyyy", u"d.M.yyyy"}},
    {"BulgarianQuotedSuffix",
     u"d.MM.yy 'г'.",
     {u"d.MM.yyyy 'г'.", u"d.MM.yyyy'г'.", u"d.M.yyyy'г'."}},
    {"BlankSeparatorsStay", u"d MMM yyyy", {u"d MMM yyyy", u"d MMM yyyy", u"d MMM yyyy"}},
    {"MonthAndDayNamesKeepTheirLetters",
     u"ddd dd MMMM yy",
     {u"ddd dd MMMM yyyy", u"ddd dd MMMM yyyy", u"ddd d MMMM yyyy"}},
    {"BlankRunsBecomeOneBlank", u"dd  MM  yy", {u"dd  MM  yyyy", u"dd MM yyyy", u"d M yyyy"}},
    {"NoBreakSpacesPad",
     u"dd.\u00A0MM.\u202Fyy",
     {u"dd.\u00A0MM.\u202Fyyyy", u"dd.MM.yyyy", u"d.M.yyyy"}},
    {"OuterBlanksGo", u" dd/MM/yy ", {u" dd/MM/yyyy ", u"dd/MM/yyyy", u"d/M/yyyy"}},
    {"QuotedLettersAreText",
     u"yy'yy dd' dd",
     {u"yyyy'yy dd' dd", u"yyyy'yy dd'dd", u"yyyy'yy dd'd"}},
    {"EscapedQuoteIsText", u"dd'' MM yy", {u"dd'' MM yyyy", u"dd''MM yyyy", u"d''M yyyy"}},
    {"UnclosedQuoteRunsToTheEnd", u"dd. 'yy ", {u"dd. 'yy ", u"dd.'yy ", u"d.'yy "}},
    {"Empty", u"", {u"", u"", u""}},
};

class ShownDateFormatTest : public testing::TestWithParam<Rewriting>
{
};

TEST_P(ShownDateFormatTest, rewritesStepByStep)
{
    const Rewriting& c = GetParam();
    EXPECT_EQ(shownDateFormats(c.format), c.shown);
    EXPECT_EQ(fourDigitYearFormat(c.format), c.shown.front());
}

INSTANTIATE_TEST_SUITE_P(Formats, ShownDateFormatTest, testing::ValuesIn(rewritings),
                         [](const testing::TestParamInfo<Rewriting>& info) {
                             return info.param.name;
                         });

struct Widening
{
    std::string name;
    std::u16string format;
    std::u16string widest;

    friend void PrintTo(const Widening& c, std::ostream* os) { *os << c.name; }
};

const std::vector<Widening> widenings{
    {"OneDigitDayAndMonth", u"yyyy/M/d", u"yyyy/MM/dd"},
    {"TwoDigitsStay", u"dd.MM.yyyy", u"dd.MM.yyyy"},
    {"NamesAndYearsStay", u"ddd d MMM y", u"ddd dd MMM y"},
    {"QuotedLettersAreText", u"d'd M' M", u"dd'd M' MM"},
    {"Empty", u"", u""},
};

class TwoDigitNumberFormatTest : public testing::TestWithParam<Widening>
{
};

TEST_P(TwoDigitNumberFormatTest, widensOnlyOneDigitNumbers)
{
    EXPECT_EQ(twoDigitNumberFormat(GetParam().format), GetParam().widest);
}

INSTANTIATE_TEST_SUITE_P(Formats, TwoDigitNumberFormatTest, testing::ValuesIn(widenings),
                         [](const testing::TestParamInfo<Widening>& info) {
                             return info.param.name;
                         });

} // namespace
