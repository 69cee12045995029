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

// A face in which every character is 6 pixels wide, and the date 2024-06-08 written in a format
// of numbers and quoted text.
int widthOfEighthOfJune(std::u16string_view format)
{
    std::u16string text;
    bool quoted = false;
    for (std::size_t i = 0; i < format.size();) {
        const char16_t c = format[i];
        std::size_t run = 1;
        while (!quoted && i + run < format.size() && format[i + run] == c)
            ++run;
        if (c == u'\'')
            quoted = !quoted;
        else if (quoted)
            text += c;
        else if (c == u'y')
            text += u"2024";
        else if (c == u'M')
            text += run == 1 ? u"6" : u"06";
        else if (c == u'd')
            text += run == 1 ? u"8" : u"08";
        else
            text.append(run, c);
        i += run;
    }
    return 6 * static_cast<int>(text.size());
}

struct Fitting
{
    std::string name;
    std::u16string shortFormat;
    DateField field;
    FittedDateFormat fitted;

    friend void PrintTo(const Fitting& c, std::ostream* os) { *os << c.name; }
};

// "yyyy. MM. dd." writes "2024. 06. 08." (78 pixels), then "2024.06.08." (66), then "2024.6.8."
// (54); "yyyy/M/d" writes "2024/6/8" (48), "2024/06/08" (60) at its widest.
const std::vector<Fitting> fittings{
    {"FirstFitsBesideTheButton", u"yyyy. MM. dd.", {{80, 100}, false}, {u"yyyy. MM. dd.", true}},
    {"FitsToThePixel", u"yyyy. MM. dd.", {{78, 100}, false}, {u"yyyy. MM. dd.", true}},
    {"PaddingGoesFirst", u"yyyy. MM. dd.", {{77, 100}, false}, {u"yyyy.MM.dd.", true}},
    {"LeadingZerosGoNext", u"yyyy. MM. dd.", {{60, 100}, false}, {u"yyyy.M.d.", true}},
    {"EnabledFieldKeepsItsButton", u"yyyy. MM. dd.", {{50, 100}, true}, {u"yyyy.M.d.", true}},
    {"DisabledFieldGivesItsButtonUp", u"yyyy. MM. dd.", {{50, 70}, false}, {u"yyyy.MM.dd.", false}},
    {"WithoutTheButtonTheFirstFittingAgain",
     u"yyyy. MM. dd.",
     {{50, 78}, false},
     {u"yyyy. MM. dd.", false}},
    {"NothingFitsTheNarrowest", u"yyyy. MM. dd.", {{30, 40}, false}, {u"yyyy.M.d.", false}},
    {"TwoDigitYearsBecomeFour", u"dd.MM.yy", {{60, 100}, false}, {u"dd.MM.yyyy", true}},
    {"NumbersAsWritten", u"yyyy/M/d", {{50, 100}, false, false}, {u"yyyy/M/d", true}},
    {"NumbersAtTheirWidestBesideTheButton",
     u"yyyy/M/d",
     {{50, 100}, false, true},
     {u"yyyy/M/d", false}},
    {"NumbersAsWrittenWithoutTheButton",
     u"yyyy/M/d",
     {{50, 50}, false, true},
     {u"yyyy/M/d", false}},
    {"NumbersAtTheirWidestFitting", u"yyyy/M/d", {{60, 100}, true, true}, {u"yyyy/M/d", true}},
};

class FitDateFormatTest : public testing::TestWithParam<Fitting>
{
};

TEST_P(FitDateFormatTest, takesTheFirstThatFits)
{
    const Fitting& c = GetParam();
    const FittedDateFormat fitted = fitDateFormat(c.shortFormat, c.field, widthOfEighthOfJune);
    EXPECT_EQ(fitted.format, c.fitted.format);
    EXPECT_EQ(fitted.dropDownButton, c.fitted.dropDownButton);
}

INSTANTIATE_TEST_SUITE_P(Fields, FitDateFormatTest, testing::ValuesIn(fittings),
                         [](const testing::TestParamInfo<Fitting>& info) {
                             return info.param.name;
                         });

} // namespace
