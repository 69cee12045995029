/*
 * Pins down how strToDate turns text into a date, and which years pickerCanShow accepts. Each
 * builder returns a list of named cases on one topic; every list feeds the same parameterised
 * test, which converts a case's text and compares the result with the expected date or with none.
 * Today's date is part of each case rather than taken from the clock, so results that depend on it
 * stay the same from day to day. A new case only needs a line in a builder, but a new builder also
 * needs its own instantiation at the end.
 */
#include "DateConversion.h"

#include "CaseNames.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace {

using std::chrono::year_month_day;

// Nothing is validated here: date(2023, 2, 29) is a value whose ok() is false, which the picker
// test makes use of.
constexpr year_month_day date(int y, unsigned m, unsigned d)
{
    return {std::chrono::year(y), std::chrono::month(m), std::chrono::day(d)};
}

// "No date": the conversion fails.
const std::optional<year_month_day> noDate;

// The year is what the cases rely on: it completes dates of two numbers and sets the century of
// short years. Changing it shifts the expected dates of many cases below.
const year_month_day today = date(2026, 12, 12);

// The number of y letters doesn't limit the input: under this "yy" format, both "12.05.26" and
// "12.05.2026" are expected to give 12 May 2026.
const ShortDateFormat dayFirst{u"dd.MM.yy", u'.'};
const ShortDateFormat monthFirst{u"M/d/yy", u'/'};
const ShortDateFormat yearFirst{u"yyyy/M/d", u'/'};
const ShortDateFormat blankSeparated{u"d M yyyy", u' '};

// The NUL is appended by count because a literal passed as a plain pointer would end at it.
// withNul(u"12", u"05.2026") gives ten characters with the NUL as the third.
std::u16string withNul(std::u16string before, std::u16string_view after = {})
{
    return before.append(1, u'\0').append(after);
}

// One line of a table: the text with the format and the day it is read under, and the date it must
// give. An empty `expected` means the conversion must fail; an empty `today` means the current day
// is unknown.
struct Conversion
{
    std::string name;
    ShortDateFormat format;
    std::u16string text;
    std::optional<year_month_day> expected;
    std::optional<year_month_day> today;

    // GoogleTest finds this through the argument's type and prints the case's name in place of the
    // raw bytes of the structure.
    friend void PrintTo(const Conversion& c, std::ostream* out) { *out << c.name; }
};

// Appends cases to `cases`; the current day is `today` unless given.
auto adder(std::vector<Conversion>& cases)
{
    // The lambda holds a reference to the caller's vector, so it must not outlive it; each builder
    // uses it only before returning. Leaving out the last argument means `today`, whereas passing
    // an empty optional means that no current day is known.
    return [&cases](std::string name, const ShortDateFormat& format, std::u16string text,
                    std::optional<year_month_day> expected,
                    std::optional<year_month_day> currentDay = today) {
        cases.push_back({std::move(name), format, std::move(text), expected, currentDay});
    };
}

// Covers the general grammar: blanks may stand around numbers and separators, and one separator
// may follow the last number. Two or three numbers make a date; one or four don't.
std::vector<Conversion> dayFirstDates()
{
    std::vector<Conversion> cases;
    const auto addConversion = adder(cases);

    const auto f = dayFirst;
    addConversion("plain", f, u"12.05.2026", date(2026, 5, 12));
    addConversion("single digits", f, u"1.2.2003", date(2003, 2, 1));
    addConversion("two-digit year", f, u"12.05.26", date(2026, 5, 12));
    addConversion("day above twelve", f, u"31.12.1999", date(1999, 12, 31));
    addConversion("blanks before numbers", f, u" 12. 05. 2026", date(2026, 5, 12));
    addConversion("blanks before separators", f, u"12 .05  .2026", date(2026, 5, 12));
    addConversion("blanks everywhere", f, u"  12 . 05 . 2026  ", date(2026, 5, 12));
    addConversion("blanks after", f, u"12.05.2026   ", date(2026, 5, 12));
    addConversion("trailing separator", f, u"12.05.2026.", date(2026, 5, 12));
    addConversion("blanked trailing separator", f, u"12.05.2026 . ", date(2026, 5, 12));
    // One separator at the end is tolerated, a second is not, even with a blank between them as in
    // the next case.
    addConversion("two trailing separators", f, u"12.05.2026..", noDate);
    addConversion("two trailing separators blanked", f, u"12.05.2026. .", noDate);
    // The missing year comes from today, so "12.05" is 12 May 2026.
    addConversion("two numbers", f, u"12.05", date(2026, 5, 12));
    addConversion("two numbers day first", f, u"5.12", date(2026, 12, 5));
    addConversion("two numbers day above twelve", f, u"13.5", date(2026, 5, 13));
    // The order is fixed by the format. 13 can't be a month, and the two numbers are not swapped
    // to rescue the date.
    addConversion("two numbers month above twelve", f, u"5.13", noDate);
    addConversion("two numbers blanked", f, u" 12 . 05 ", date(2026, 5, 12));
    addConversion("two numbers trailing separator", f, u"12.05.", date(2026, 5, 12));
    addConversion("two numbers two trailing separators", f, u"12.05..", noDate);
    addConversion("one number", f, u"12", noDate);
    addConversion("one number and separator", f, u"12.", noDate);
    addConversion("separator first", f, u".12.05.2026", noDate);
    addConversion("doubled separator", f, u"12..05.2026", noDate);
    addConversion("fourth number", f, u"12.05.2026.1", noDate);
    // Only the format's own separator counts, here '.'. A text that uses '/' throughout, or just
    // once as in the next case, is refused.
    addConversion("other separator", f, u"12/05/2026", noDate);
    addConversion("mixed separators", f, u"12.05/2026", noDate);
    return cases;
}

// Repeats the main grammar cases with month and day exchanged, to show that the order affects what
// the numbers mean but not which blanks and separators are allowed.
std::vector<Conversion> monthFirstDates()
{
    std::vector<Conversion> cases;
    const auto addConversion = adder(cases);

    const auto f = monthFirst;
    addConversion("plain", f, u"5/12/2026", date(2026, 5, 12));
    // The format's single letters don't forbid leading zeros, nor does its "yy" require them:
    // "05/12/26" and "5/12/2026" are the same date.
    addConversion("leading zeros", f, u"05/12/26", date(2026, 5, 12));
    addConversion("day above twelve", f, u"12/31/1999", date(1999, 12, 31));
    // 31 is read as the month and refused, although the text would be a valid date day first.
    addConversion("day in month place", f, u"31/12/1999", noDate);
    addConversion("blanks everywhere", f, u" 5 / 12 / 2026 ", date(2026, 5, 12));
    addConversion("trailing separator", f, u"5/12/2026/", date(2026, 5, 12));
    addConversion("blanked trailing separator", f, u"5/12/2026 / ", date(2026, 5, 12));
    addConversion("two trailing separators", f, u"5/12/2026//", noDate);
    addConversion("two numbers", f, u"5/12", date(2026, 5, 12));
    // With "12/5" the month is 12, so the date is 5 December; the day-first list expects 12 May
    // for the same two numbers.
    addConversion("two numbers month first", f, u"12/5", date(2026, 12, 5));
    addConversion("two numbers month above twelve", f, u"13/5", noDate);
    addConversion("two numbers trailing separator", f, u"12/5/", date(2026, 12, 5));
    addConversion("other separator", f, u"5.12.2026", noDate);
    return cases;
}

// Here the year leads, so the short-year rule applies to the first number, and a text of two
// numbers has to drop that leading place rather than the last one.
std::vector<Conversion> yearFirstDates()
{
    std::vector<Conversion> cases;
    const auto addConversion = adder(cases);

    const auto f = yearFirst;
    addConversion("plain", f, u"2026/5/12", date(2026, 5, 12));
    addConversion("leading zeros", f, u"2026/05/02", date(2026, 5, 2));
    addConversion("two-digit year", f, u"26/5/12", date(2026, 5, 12));
    // The year is 5, which becomes 2005, followed by month 1 and day 2. A single digit is
    // completed with a century just as two digits are.
    addConversion("one-digit year", f, u"5/1/2", date(2005, 1, 2));
    addConversion("last century", f, u"99/12/31", date(1999, 12, 31));
    addConversion("day in month place", f, u"2026/31/12", noDate);
    addConversion("blanks everywhere", f, u" 2026 / 5 / 12 ", date(2026, 5, 12));
    addConversion("trailing separator", f, u"2026/5/12/", date(2026, 5, 12));
    addConversion("two trailing separators", f, u"2026/5/12//", noDate);
    // Two numbers are month and day, as under month-first formats.
    addConversion("two numbers", f, u"5/12", date(2026, 5, 12));
    addConversion("two numbers month first", f, u"12/5", date(2026, 12, 5));
    addConversion("two numbers last day", f, u"5/31", date(2026, 5, 31));
    // 31 would have to be the month. The year-first order doesn't make the pair day and month.
    addConversion("two numbers day first", f, u"31/5", noDate);
    addConversion("two numbers trailing separator", f, u"5/31/", date(2026, 5, 31));
    return cases;
}

// Years of one or two digits get the century that puts them in a window of a hundred years
// starting fifty before today's. For 2026 the window starts at 2026 - 50 = 1976, so 76 stays in
// 1976 while 75 moves on to 2075. The cases sit on both edges of the window, then move today's
// year to places where the window crosses a century or leaves the years 1 to 9999.
std::vector<Conversion> shortYears()
{
    std::vector<Conversion> cases;
    const auto addConversion = adder(cases);

    const auto f = dayFirst;
    // Today 2026: two-digit years fall in 1976..2075.
    addConversion("window start", f, u"1.1.76", date(1976, 1, 1));
    addConversion("window end", f, u"1.1.75", date(2075, 1, 1));
    addConversion("last century", f, u"1.1.99", date(1999, 1, 1));
    addConversion("this century", f, u"1.1.49", date(2049, 1, 1));
    // Fifty years back from 2026 is the start of the window, not the edge for 50 itself: 2050 lies
    // within 1976 to 2075, and 1950 doesn't.
    addConversion("half century ahead", f, u"1.1.50", date(2050, 1, 1));
    // Zero is a valid short year and means 2000 here, whereas three or four zeros are the year 0
    // and fail in the calendar cases.
    addConversion("double zero", f, u"1.1.00", date(2000, 1, 1));
    addConversion("single zero", f, u"1.1.0", date(2000, 1, 1));
    addConversion("one digit", f, u"1.1.9", date(2009, 1, 1));
    addConversion("one digit with zero", f, u"1.1.09", date(2009, 1, 1));
    addConversion("one digit high", f, u"1.1.8", date(2008, 1, 1));
    // The first and the last day of 2026 give the same window, so only today's year may enter the
    // calculation.
    addConversion("day of today irrelevant", f, u"1.1.76", date(1976, 1, 1), date(2026, 1, 1));
    addConversion("day of today irrelevant end", f, u"1.1.75", date(2075, 1, 1),
                  date(2026, 12, 31));
    // Three or more digits are the year as written.
    addConversion("four digits before window", f, u"1.1.1975", date(1975, 1, 1));
    addConversion("four digits after window", f, u"1.1.2076", date(2076, 1, 1));
    // The number of digits decides, not the value: "76" would be 1976, but "0076" is the year 76.
    addConversion("four digits early year", f, u"1.1.0076", date(76, 1, 1));
    addConversion("four digits year five", f, u"1.1.0005", date(5, 1, 1));
    addConversion("three digits", f, u"1.1.076", date(76, 1, 1));
    addConversion("last year", f, u"31.12.9999", date(9999, 12, 31));
    // The window follows today's year.
    const auto turnOfCentury = date(2000, 6, 15);
    // The window is 1950 to 2049, so 50 falls in the old century and 49 in the new one.
    addConversion("2000 window start", f, u"1.1.50", date(1950, 1, 1), turnOfCentury);
    addConversion("2000 window end", f, u"1.1.49", date(2049, 1, 1), turnOfCentury);
    const auto midCentury = date(2049, 3, 1);
    // The window is 1999 to 2098: 99 is its first year and 98 its last.
    addConversion("2049 window start", f, u"1.1.99", date(1999, 1, 1), midCentury);
    addConversion("2049 window end", f, u"1.1.98", date(2098, 1, 1), midCentury);
    const auto early = date(30, 6, 1);
    // The window for the year 30 runs from -20 to 79. 79 and 5 stand for themselves, but 80 would
    // be -20 and 0 would be the year 0, and neither gives a date.
    addConversion("early window end", f, u"1.1.79", date(79, 1, 1), early);
    addConversion("early window year five", f, u"1.1.5", date(5, 1, 1), early);
    addConversion("early window before year one", f, u"1.1.80", noDate, early);
    addConversion("early window year zero", f, u"1.1.0", noDate, early);
    const auto late = date(9990, 1, 1);
    // The window for 9990 runs from 9940 to 10039. 40 gives 9940 and 99 gives 9999, but 39 would
    // be 10039 and 00 would be 10000, both past the last year accepted.
    addConversion("late window start", f, u"1.1.40", date(9940, 1, 1), late);
    addConversion("late window last year", f, u"1.1.99", date(9999, 1, 1), late);
    addConversion("late window past 9999", f, u"1.1.39", noDate, late);
    addConversion("late window year 10000", f, u"1.1.00", noDate, late);
    // Year first, the first number is the one that gets windowed.
    addConversion("year first window start", yearFirst, u"76/1/1", date(1976, 1, 1));
    addConversion("year first window end", yearFirst, u"75/1/1", date(2075, 1, 1));
    addConversion("year first four digits", yearFirst, u"0075/1/1", date(75, 1, 1));
    addConversion("month first window start", monthFirst, u"1/1/76", date(1976, 1, 1));
    addConversion("month first window end", monthFirst, u"1/1/75", date(2075, 1, 1));
    return cases;
}

// Well-formed texts whose numbers may not name a real day. The limits depend on the month and, in
// February, on the year, so the year has to be completed before the day can be judged.
std::vector<Conversion> calendarDates()
{
    std::vector<Conversion> cases;
    const auto addConversion = adder(cases);

    const auto f = dayFirst;
    addConversion("30 April", f, u"30.04.2026", date(2026, 4, 30));
    addConversion("31 April", f, u"31.04.2026", noDate);
    addConversion("31 May", f, u"31.05.2026", date(2026, 5, 31));
    addConversion("32 January", f, u"32.01.2026", noDate);
    addConversion("28 February 2023", f, u"28.02.2023", date(2023, 2, 28));
    addConversion("29 February 2023", f, u"29.02.2023", noDate);
    addConversion("29 February 2024", f, u"29.02.2024", date(2024, 2, 29));
    addConversion("30 February 2024", f, u"30.02.2024", noDate);
    // 1900 is divisible by 100 but not by 400 and so has no 29 February; 2000 is divisible by 400
    // and has one.
    addConversion("29 February 1900", f, u"29.02.1900", noDate);
    addConversion("29 February 2000", f, u"29.02.2000", date(2000, 2, 29));
    // 24 becomes 2024, a leap year, and the date exists. 23 in the next case becomes 2023, and the
    // same day doesn't.
    addConversion("29 February short year", f, u"29.02.24", date(2024, 2, 29));
    addConversion("29 February short non-leap year", f, u"29.02.23", noDate);
    // The year is today's, here 2024, so the day exists. With today in 2023, the next case expects
    // the same text to fail.
    addConversion("29 February this leap year", f, u"29.02", date(2024, 2, 29), date(2024, 7, 1));
    addConversion("29 February this year", f, u"29.02", noDate, date(2023, 7, 1));
    addConversion("month 12", f, u"1.12.2026", date(2026, 12, 1));
    addConversion("month 13", f, u"1.13.2026", noDate);
    addConversion("month 0", f, u"1.0.2026", noDate);
    addConversion("day 0", f, u"0.1.2026", noDate);
    addConversion("year 1", f, u"1.1.0001", date(1, 1, 1));
    // The calendar here starts at year 1. Four zeros are taken as written, so no century rescues
    // them.
    addConversion("year 0 four digits", f, u"1.1.0000", noDate);
    addConversion("year 0 three digits", f, u"1.1.000", noDate);
    addConversion("year first year 0", yearFirst, u"0000/1/1", noDate);
    addConversion("month first month 13", monthFirst, u"13/1/2026", noDate);
    addConversion("month first day 0", monthFirst, u"1/0/2026", noDate);
    return cases;
}

// Checks how long numbers may be and what counts as a digit. Leading zeros add length without
// value, so a limit on length alone would refuse valid numbers, and a conversion without an
// overflow check could turn a huge number into a valid one.
std::vector<Conversion> numbers()
{
    std::vector<Conversion> cases;
    const auto addConversion = adder(cases);

    const auto f = dayFirst;
    // Zero padding makes a number as long as it likes; its value decides.
    addConversion("four-digit day", f, u"0001.01.2026", date(2026, 1, 1));
    addConversion("five-digit day", f, u"00001.1.26", date(2026, 1, 1));
    addConversion("padded field of ten", f, u"0001.001.26", date(2026, 1, 1));
    // Ten digits, yet the value is 12, so this is December.
    addConversion("long padded month", f, u"1.0000000012.2026", date(2026, 12, 1));
    // Five digits are more than two, so no century is added: the year is 26, not 2026.
    addConversion("padded two-digit year is that year", f, u"1.1.00026", date(26, 1, 1));
    // 20260 is past the year 9999 and must be refused whole, not cut to its first four digits.
    addConversion("five-digit year", f, u"1.1.20260", noDate);
    addConversion("five-digit year 10000", f, u"1.1.10000", noDate);
    addConversion("padded year 9999", f, u"31.12.009999", date(9999, 12, 31));
    addConversion("five-digit year with zeros", f, u"1.1.00005", date(5, 1, 1));
    addConversion("padded year zero", f, u"1.1.00000", noDate);
    addConversion("padded day too large", f, u"00032.1.2026", noDate);
    // Twenty nines exceed even an unsigned 64-bit integer. The result must be no date, not
    // whatever an overflow leaves.
    addConversion("twenty-digit year", f, u"1.1.99999999999999999999", noDate);
    addConversion("huge digit run", f, u"1.1." + std::u16string(1000, u'9'), noDate);
    // The first number is as exposed to overflow as the year, so it gets a thousand digits as
    // well.
    addConversion("huge first number", f, std::u16string(1000, u'1') + u".1.2026", noDate);
    // Signs are refused, though many library conversions would accept them.
    addConversion("plus sign", f, u"+1.1.2026", noDate);
    addConversion("minus sign", f, u"1.1.-2026", noDate);
    addConversion("letter digit", f, u"1.l.2026", noDate);
    // Only ASCII digits are digits of the record date.
    addConversion("arabic-indic digits", f, u"١٢.٥.٢٠٢٦", noDate);
    addConversion("fullwidth digit", f, u"１.5.2026", noDate);
    addConversion("superscript digit", f, u"1.5.202²", noDate);
    return cases;
}

// The whole text has to be used up: after the date only blanks and the one trailing separator may
// follow. This matters for a key record, whose date field has a fixed length and may be filled up
// with other characters.
std::vector<Conversion> textAroundTheDate()
{
    std::vector<Conversion> cases;
    const auto addConversion = adder(cases);

    const auto f = dayFirst;
    addConversion("empty", f, u"", noDate);
    addConversion("null", f, u"", noDate);
    addConversion("blank", f, u" ", noDate);
    addConversion("blanks", f, u"          ", noDate);
    addConversion("only separators", f, u"..", noDate);
    addConversion("letter after", f, u"12.05.2026x", noDate);
    addConversion("letter after blank", f, u"12.05.2026 x", noDate);
    addConversion("letter after trailing separator", f, u"12.05.2026.x", noDate);
    addConversion("letter after two numbers", f, u"12.05x", noDate);
    addConversion("letter before", f, u"x12.05.2026", noDate);
    addConversion("letter inside", f, u"12.o5.2026", noDate);
    // A NUL is an ordinary character here and doesn't end the text, so it spoils the date like any
    // letter. The key number differs: readKeyRecord cuts it at its first NUL before decoding.
    addConversion("NUL after", f, withNul(u"12.05.2026"), noDate);
    addConversion("NUL after blank", f, withNul(u"12.05.2026 "), noDate);
    addConversion("NUL after trailing separator", f, withNul(u"12.05.2026."), noDate);
    addConversion("NUL after two numbers", f, withNul(u"12.05"), noDate);
    // Eight characters and two NULs make ten, the length of the record-date field. The second NUL
    // is built by count, as a literal would lose it.
    addConversion("NUL padded record", f, withNul(u"12.05.26", std::u16string(1, u'\0')), noDate);
    addConversion("NUL before", f, withNul(u"", u"12.05.2026"), noDate);
    addConversion("NUL inside number", f, withNul(u"12.0", u"5.2026"), noDate);
    addConversion("NUL for separator", f, withNul(u"12", u"05.2026"), noDate);
    addConversion("NUL only", f, withNul(u""), noDate);
    // Only U+0020 is a blank.
    addConversion("tab before", f, u"\t12.05.2026", noDate);
    addConversion("tab after", f, u"12.05.2026\t", noDate);
    addConversion("newline after", f, u"12.05.2026\n", noDate);
    addConversion("no-break space after", f, u"12.05.2026\u00a0", noDate);
    return cases;
}

// Shows that only the format's letters settle the order. The first of d, m, y or e, in either
// case, decides: d gives day, month, year; m gives month, day, year; y or e gives year, month,
// day. Later letters don't change the choice, and without any of the four the month comes first.
std::vector<Conversion> orderFromFormat()
{
    std::vector<Conversion> cases;
    const auto addConversion = adder(cases);

    // "12/5/6" is 12 May 2006 day first, 5 December 2006 month first, 6 May 2012 year first.
    const std::u16string text = u"12/5/6";
    // All three readings of the text are valid and differ, so a wrong order shows up as a wrong
    // date and not merely as a failure.
    const auto dmy = date(2006, 5, 12);
    const auto mdy = date(2006, 12, 5);
    const auto ymd = date(2012, 5, 6);
    // Text and separator stay the same in these cases; only the format varies, so a difference in
    // the result can come only from its letters.
    const auto order = [&](const char* name, const char16_t* format,
                           std::optional<year_month_day> expected) {
        addConversion(name, ShortDateFormat{std::u16string(format), u'/'}, text, expected);
    };
    order("day first", u"dd/MM/yy", dmy);
    order("month first", u"M/d/yy", mdy);
    order("year first", u"yy/M/d", ymd);
    order("upper-case day", u"DD/MM/YY", dmy);
    order("upper-case year", u"YY/MM/DD", ymd);
    order("lower-case month", u"mm/dd/yy", mdy);
    // The day stands before the month in this format, yet the result is still year, month, day,
    // because only the leading y counts.
    order("year first day before month", u"yyyy/dd/MM", ymd);
    order("month before year", u"MM/yyyy/dd", mdy);
    order("e first", u"ee/M/d", ymd);
    order("upper-case e first", u"E/M/d", ymd);
    // The g letters are passed over and the e behind them decides.
    order("e after other letters", u"gg ee/M/d", ymd);
    // The d comes first, so the later e no longer matters.
    order("e after day", u"d/M/ee", dmy);
    order("letters without d, m, y", u"hh/ss/aa", mdy);
    order("no letters", u"//", mdy);
    order("empty format", u"", mdy);
    // Two numbers are day and month only under a day-first format.
    addConversion("two numbers day first", ShortDateFormat{u"d/M/y", u'/'}, u"12/5",
                  date(2026, 5, 12));
    addConversion("two numbers e first", ShortDateFormat{u"e/M/d", u'/'}, u"12/5",
                  date(2026, 12, 5));
    addConversion("two numbers no letters", ShortDateFormat{u"", u'/'}, u"12/5", date(2026, 12, 5));
    return cases;
}

// With a blank as separator, the same character both pads and separates. A run of blanks therefore
// has to count as one separator, and blanks at either end as none.
std::vector<Conversion> blankSeparator()
{
    std::vector<Conversion> cases;
    const auto addConversion = adder(cases);

    const auto f = blankSeparated;
    addConversion("plain", f, u"12 5 2026", date(2026, 5, 12));
    addConversion("runs of blanks", f, u"12   5  2026", date(2026, 5, 12));
    addConversion("blanks around", f, u"  12 5 2026  ", date(2026, 5, 12));
    addConversion("two-digit year", f, u"12 5 26", date(2026, 5, 12));
    addConversion("two numbers", f, u"12 5", date(2026, 5, 12));
    addConversion("two numbers blanks after", f, u"12 5   ", date(2026, 5, 12));
    addConversion("one number", f, u"12", noDate);
    // The blanks after the number don't stand for a separator with a number missing; there is just
    // one number, which is too few.
    addConversion("one number blanks after", f, u"12   ", noDate);
    // Only one gap is left, so this is a day 125 in a month 2026, and neither exists.
    addConversion("numbers not apart", f, u"125 2026", noDate);
    addConversion("fourth number", f, u"12 5 2026 1", noDate);
    addConversion("other separator", f, u"12.5.2026", noDate);
    addConversion("other separator blanked", f, u"12 . 5 . 2026", noDate);
    addConversion("letter after", f, u"12 5 2026 x", noDate);
    addConversion("NUL after", f, withNul(u"12 5 2026"), noDate);
    // The NUL doesn't replace the blank, so the last number isn't separated from the month.
    addConversion("NUL between", f, withNul(u"12 5", u"2026"), noDate);
    addConversion("tab between", f, u"12\t5 2026", noDate);
    addConversion("empty", f, u"", noDate);
    addConversion("blanks only", f, u"     ", noDate);
    addConversion("invalid date", f, u"31 4 2026", noDate);
    return cases;
}

// Without a current day, only a year written with three or more digits can be completed. Short and
// missing years must then give no date instead of a guessed century or year.
std::vector<Conversion> unknownToday()
{
    std::vector<Conversion> cases;
    const auto addConversion = adder(cases);

    const std::optional<year_month_day> unknown;
    addConversion("four-digit year", dayFirst, u"12.05.2026", date(2026, 5, 12), unknown);
    addConversion("three-digit year", dayFirst, u"12.05.999", date(999, 5, 12), unknown);
    addConversion("two-digit year", dayFirst, u"12.05.26", noDate, unknown);
    addConversion("two numbers", dayFirst, u"12.05", noDate, unknown);
    addConversion("year first two-digit year", yearFirst, u"26/5/12", noDate, unknown);
    return cases;
}

// Needs no state of its own; it only gives the instantiations below a common name.
class DateConversionTest : public testing::TestWithParam<Conversion>
{
};

TEST_P(DateConversionTest, converts)
{
    const Conversion& c = GetParam();
    // Comparing the optionals covers both outcomes: an unexpected date and a missing one fail
    // alike.
    EXPECT_EQ(strToDate(c.text, c.format, c.today), c.expected);
}

} // namespace

// The prefix keeps the lists apart, so "plain" may occur in several of them. Within one list the
// names must still differ after caseName has turned blanks and hyphens into '_': "two-digit year"
// and "two digit year" would clash.
INSTANTIATE_TEST_SUITE_P(DayFirst, DateConversionTest, testing::ValuesIn(dayFirstDates()),
                         CaseNamed());
INSTANTIATE_TEST_SUITE_P(MonthFirst, DateConversionTest, testing::ValuesIn(monthFirstDates()),
                         CaseNamed());
INSTANTIATE_TEST_SUITE_P(YearFirst, DateConversionTest, testing::ValuesIn(yearFirstDates()),
                         CaseNamed());
INSTANTIATE_TEST_SUITE_P(ShortYears, DateConversionTest, testing::ValuesIn(shortYears()),
                         CaseNamed());
INSTANTIATE_TEST_SUITE_P(Calendar, DateConversionTest, testing::ValuesIn(calendarDates()),
                         CaseNamed());
INSTANTIATE_TEST_SUITE_P(Numbers, DateConversionTest, testing::ValuesIn(numbers()), CaseNamed());
INSTANTIATE_TEST_SUITE_P(TextAround, DateConversionTest, testing::ValuesIn(textAroundTheDate()),
                         CaseNamed());
INSTANTIATE_TEST_SUITE_P(Order, DateConversionTest, testing::ValuesIn(orderFromFormat()),
                         CaseNamed());
INSTANTIATE_TEST_SUITE_P(BlankSeparator, DateConversionTest, testing::ValuesIn(blankSeparator()),
                         CaseNamed());
INSTANTIATE_TEST_SUITE_P(UnknownToday, DateConversionTest, testing::ValuesIn(unknownToday()),
                         CaseNamed());

// Checks both ends of the range from either side: 1601 and 9999 are in, the last day of 1600 and
// the first of 10000 are out. The final date has a year within the range but doesn't exist, so a
// check of the year alone isn't enough.
TEST(PickerRangeTest, holdsTheCommonControlsYears)
{
    EXPECT_FALSE(pickerCanShow(date(1600, 12, 31)));
    EXPECT_TRUE(pickerCanShow(date(1601, 1, 1)));
    EXPECT_TRUE(pickerCanShow(date(9999, 12, 31)));
    EXPECT_FALSE(pickerCanShow(date(10000, 1, 1)));
    EXPECT_FALSE(pickerCanShow(date(2023, 2, 29)));
}
