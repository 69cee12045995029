/*
 * Checks strToDate() and the two ShortDateFormat factories with tables of rows. The conversion
 * slots share one path: a _data() function declares the columns with addConversionColumns() and
 * fills them through addConversion(), then verifyConversion() runs once per row and compares the
 * result with the expected date. The factory tests declare columns of their own, and localeDates()
 * joins both halves by converting text under a format taken from a locale. Rows use a fixed
 * current day unless they name another, so the outcome does not depend on the day of the run.
 */
#include "DateConversion.h"

#include <QTest>

namespace {

// The year matters most: it completes dates of two numbers and puts short years in 1976 to 2075.
// Moving it to another year invalidates expected dates throughout the tables.
const QDate today(2026, 12, 12);

// The separators of these formats are written out and not derived with fromFormat(), so a mistake
// there cannot upset the conversion rows.
const ShortDateFormat dayFirst{QStringLiteral("dd.MM.yy"), u'.'};
const ShortDateFormat monthFirst{QStringLiteral("M/d/yy"), u'/'};
const ShortDateFormat yearFirst{QStringLiteral("yyyy/M/d"), u'/'};
const ShortDateFormat blankSeparated{QStringLiteral("d M yyyy"), u' '};

// A NUL cannot sit inside a string literal without cutting it short.
QString withNul(const QString& before, const QString& after = QString())
{
    // QChar(0) is appended as a real character, so the string's length counts it and strToDate()
    // gets to see it. With a NUL as `after`, the text ends in two of them.
    return before + QChar(0) + after;
}

// Must run before the first row is added. The order of the columns is the order in which
// addConversion() streams its values, and their names and types are those verifyConversion()
// fetches, so a change here needs the same change in both.
void addConversionColumns()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("format");
    QTest::addColumn<QChar>("separator");
    QTest::addColumn<QDate>("today");
    // An invalid date stands for "no date".
    QTest::addColumn<QDate>("expected");
}

// Adds one row. Pass QDate() as `expected` for a text that must be refused, and a `currentDay`
// when the row depends on a year other than that of the fixed day.
void addConversion(const char* name, const ShortDateFormat& format, const QString& text,
                   QDate expected, QDate currentDay = today)
{
    QTest::newRow(name) << text << format.format << format.separator << currentDay << expected;
}

void verifyConversion()
{
    QFETCH(QString, text);
    QFETCH(QString, format);
    QFETCH(QChar, separator);
    // Hides the constant of the same name, so the conversion below uses the day of the row.
    QFETCH(QDate, today);
    QFETCH(QDate, expected);

    // The format travels as two columns and is put together again here.
    const std::optional<QDate> result = strToDate(text, ShortDateFormat{format, separator}, today);

    // Compared first, so that a date where none is expected, or none where one is, fails here.
    // QCOMPARE returns from this function on failure, and the value is read only when there is
    // one.
    QCOMPARE(result.has_value(), expected.isValid());
    if (result)
        QCOMPARE(*result, expected);
}

} // namespace

// Qt Test pairs each slot with the _data() slot of the same name and calls the slot once for each
// row. A renamed slot therefore needs its _data() partner renamed too, or it runs once without a
// row and QFETCH fails.
class DateConversionTest : public QObject
{
    Q_OBJECT

private slots:
    void dayFirstDates_data();
    void dayFirstDates() { verifyConversion(); }
    void monthFirstDates_data();
    void monthFirstDates() { verifyConversion(); }
    void yearFirstDates_data();
    void yearFirstDates() { verifyConversion(); }
    void shortYears_data();
    void shortYears() { verifyConversion(); }
    void calendarDates_data();
    void calendarDates() { verifyConversion(); }
    void numbers_data();
    void numbers() { verifyConversion(); }
    void textAroundTheDate_data();
    void textAroundTheDate() { verifyConversion(); }
    void orderFromFormat_data();
    void orderFromFormat() { verifyConversion(); }
    void blankSeparator_data();
    void blankSeparator() { verifyConversion(); }
    void unknownToday_data();
    void unknownToday() { verifyConversion(); }
    void fromFormat_data();
    void fromFormat();
    void fromLocale_data();
    void fromLocale();
    void localeDates_data();
    void localeDates();
};

// Rows where the first number is the day. The refused ones show that numbers are never swapped to
// rescue a date and that at most one separator may follow the last number.
void DateConversionTest::dayFirstDates_data()
{
    addConversionColumns();
    const auto f = dayFirst;
    addConversion("plain", f, "12.05.2026", QDate(2026, 5, 12));
    addConversion("single digits", f, "1.2.2003", QDate(2003, 2, 1));
    addConversion("two-digit year", f, "12.05.26", QDate(2026, 5, 12));
    addConversion("day above twelve", f, "31.12.1999", QDate(1999, 12, 31));
    addConversion("blanks before numbers", f, " 12. 05. 2026", QDate(2026, 5, 12));
    // Blanks are skipped before a separator as well as before a number, so "12 .05  .2026" reads
    // the same as "12.05.2026".
    addConversion("blanks before separators", f, "12 .05  .2026", QDate(2026, 5, 12));
    addConversion("blanks everywhere", f, "  12 . 05 . 2026  ", QDate(2026, 5, 12));
    addConversion("blanks after", f, "12.05.2026   ", QDate(2026, 5, 12));
    addConversion("trailing separator", f, "12.05.2026.", QDate(2026, 5, 12));
    addConversion("blanked trailing separator", f, "12.05.2026 . ", QDate(2026, 5, 12));
    // The first dot after 2026 is taken as the trailing separator. The second is left over, so
    // atEnd() is false and the conversion fails.
    addConversion("two trailing separators", f, "12.05.2026..", QDate());
    addConversion("two trailing separators blanked", f, "12.05.2026. .", QDate());
    addConversion("two numbers", f, "12.05", QDate(2026, 5, 12));
    addConversion("two numbers day first", f, "5.12", QDate(2026, 12, 5));
    addConversion("two numbers day above twelve", f, "13.5", QDate(2026, 5, 13));
    // Read as day 5 of month 13 and refused, although 13 May would be a real date.
    addConversion("two numbers month above twelve", f, "5.13", QDate());
    addConversion("two numbers blanked", f, " 12 . 05 ", QDate(2026, 5, 12));
    // After 05 the scanner takes the dot, finds no number behind it and treats it as the trailing
    // separator, leaving a date of two numbers in 2026.
    addConversion("two numbers trailing separator", f, "12.05.", QDate(2026, 5, 12));
    addConversion("two numbers two trailing separators", f, "12.05..", QDate());
    addConversion("one number", f, "12", QDate());
    // The dot counts as the separator between two numbers here, so the missing second number is
    // what fails.
    addConversion("one number and separator", f, "12.", QDate());
    addConversion("separator first", f, ".12.05.2026", QDate());
    addConversion("doubled separator", f, "12..05.2026", QDate());
    addConversion("fourth number", f, "12.05.2026.1", QDate());
    addConversion("other separator", f, "12/05/2026", QDate());
    // The slash is not the separator, so scanning stops after 05 and the rest of the text makes
    // atEnd() false.
    addConversion("mixed separators", f, "12.05/2026", QDate());
}

// The same grammar with the month first. "31/12/1999" asks for month 31 and is refused, while
// "12/31/1999" is the last day of the year.
void DateConversionTest::monthFirstDates_data()
{
    addConversionColumns();
    const auto f = monthFirst;
    addConversion("plain", f, "5/12/2026", QDate(2026, 5, 12));
    // The window starts at 2026 - 50 = 1976. 26 - 1976 is -1950, whose floor remainder by 100 is
    // 50, and 1976 + 50 gives 2026.
    addConversion("leading zeros", f, "05/12/26", QDate(2026, 5, 12));
    addConversion("day above twelve", f, "12/31/1999", QDate(1999, 12, 31));
    addConversion("day in month place", f, "31/12/1999", QDate());
    addConversion("blanks everywhere", f, " 5 / 12 / 2026 ", QDate(2026, 5, 12));
    addConversion("trailing separator", f, "5/12/2026/", QDate(2026, 5, 12));
    addConversion("blanked trailing separator", f, "5/12/2026 / ", QDate(2026, 5, 12));
    addConversion("two trailing separators", f, "5/12/2026//", QDate());
    addConversion("two numbers", f, "5/12", QDate(2026, 5, 12));
    addConversion("two numbers month first", f, "12/5", QDate(2026, 12, 5));
    addConversion("two numbers month above twelve", f, "13/5", QDate());
    addConversion("two numbers trailing separator", f, "12/5/", QDate(2026, 12, 5));
    addConversion("other separator", f, "5.12.2026", QDate());
}

// With three numbers the first is the year, so it is the one that may be short. With two there is
// no year in the text, and the current one is used.
void DateConversionTest::yearFirstDates_data()
{
    addConversionColumns();
    const auto f = yearFirst;
    addConversion("plain", f, "2026/5/12", QDate(2026, 5, 12));
    addConversion("leading zeros", f, "2026/05/02", QDate(2026, 5, 2));
    addConversion("two-digit year", f, "26/5/12", QDate(2026, 5, 12));
    // One digit is widened like two: 5 - 1976 is -1971, its floor remainder by 100 is 29, and 1976
    // + 29 gives 2005.
    addConversion("one-digit year", f, "5/1/2", QDate(2005, 1, 2));
    addConversion("last century", f, "99/12/31", QDate(1999, 12, 31));
    addConversion("day in month place", f, "2026/31/12", QDate());
    addConversion("blanks everywhere", f, " 2026 / 5 / 12 ", QDate(2026, 5, 12));
    addConversion("trailing separator", f, "2026/5/12/", QDate(2026, 5, 12));
    addConversion("two trailing separators", f, "2026/5/12//", QDate());
    // Two numbers are month and day, as under month-first formats.
    addConversion("two numbers", f, "5/12", QDate(2026, 5, 12));
    addConversion("two numbers month first", f, "12/5", QDate(2026, 12, 5));
    addConversion("two numbers last day", f, "5/31", QDate(2026, 5, 31));
    addConversion("two numbers day first", f, "31/5", QDate());
    addConversion("two numbers trailing separator", f, "5/31/", QDate(2026, 5, 31));
}

// Rows for yearOf(): one or two digits, counted as written, select a year in a hundred-year
// window, and longer numbers are taken literally. The edges of the window are tested for several
// current years, including those where part of it lies outside 1 to 9999.
void DateConversionTest::shortYears_data()
{
    addConversionColumns();
    const auto f = dayFirst;
    // Today 2026: two-digit years fall in 1976..2075.
    addConversion("window start", f, "1.1.76", QDate(1976, 1, 1));
    // 75 - 1976 is -1901, with floor remainder 99, so the result is 1976 + 99 = 2075. A plain C++
    // remainder would be -1 and give 1975.
    addConversion("window end", f, "1.1.75", QDate(2075, 1, 1));
    addConversion("last century", f, "1.1.99", QDate(1999, 1, 1));
    addConversion("this century", f, "1.1.49", QDate(2049, 1, 1));
    addConversion("half century ahead", f, "1.1.50", QDate(2050, 1, 1));
    addConversion("double zero", f, "1.1.00", QDate(2000, 1, 1));
    addConversion("single zero", f, "1.1.0", QDate(2000, 1, 1));
    addConversion("one digit", f, "1.1.9", QDate(2009, 1, 1));
    addConversion("one digit with zero", f, "1.1.09", QDate(2009, 1, 1));
    addConversion("one digit high", f, "1.1.8", QDate(2008, 1, 1));
    // Only the year of the current day sets the window, so the first and the last day of 2026 give
    // the same edges.
    addConversion("day of today irrelevant", f, "1.1.76", QDate(1976, 1, 1), QDate(2026, 1, 1));
    addConversion("day of today irrelevant end", f, "1.1.75", QDate(2075, 1, 1),
                  QDate(2026, 12, 31));
    // Three or four digits are the year as written.
    addConversion("four digits before window", f, "1.1.1975", QDate(1975, 1, 1));
    addConversion("four digits after window", f, "1.1.2076", QDate(2076, 1, 1));
    // Leading zeros count as digits: "0076" has four and stays year 76, whereas "76" becomes 1976.
    addConversion("four digits early year", f, "1.1.0076", QDate(76, 1, 1));
    addConversion("four digits year five", f, "1.1.0005", QDate(5, 1, 1));
    addConversion("three digits", f, "1.1.076", QDate(76, 1, 1));
    addConversion("last year", f, "31.12.9999", QDate(9999, 12, 31));
    // The window follows today's year.
    const QDate turnOfCentury(2000, 6, 15);
    addConversion("2000 window start", f, "1.1.50", QDate(1950, 1, 1), turnOfCentury);
    addConversion("2000 window end", f, "1.1.49", QDate(2049, 1, 1), turnOfCentury);
    // The window is 1999 to 2098, so 99 is its first year and 98 its last.
    const QDate midCentury(2049, 3, 1);
    addConversion("2049 window start", f, "1.1.99", QDate(1999, 1, 1), midCentury);
    addConversion("2049 window end", f, "1.1.98", QDate(2098, 1, 1), midCentury);
    // The window runs from year -20 to 79. 79 and 5 stay as they are, but 80 maps to -20 and 0 to
    // year 0, and dateOf() refuses years below 1.
    const QDate early(30, 6, 1);
    addConversion("early window end", f, "1.1.79", QDate(79, 1, 1), early);
    addConversion("early window year five", f, "1.1.5", QDate(5, 1, 1), early);
    addConversion("early window before year one", f, "1.1.80", QDate(), early);
    addConversion("early window year zero", f, "1.1.0", QDate(), early);
    // The window is 9940 to 10039. 99 gives 9999, the last year accepted, while 00 gives 10000 and
    // 39 gives 10039, both refused.
    const QDate late(9990, 1, 1);
    addConversion("late window start", f, "1.1.40", QDate(9940, 1, 1), late);
    addConversion("late window last year", f, "1.1.99", QDate(9999, 1, 1), late);
    addConversion("late window past 9999", f, "1.1.39", QDate(), late);
    addConversion("late window year 10000", f, "1.1.00", QDate(), late);
    // Year first, the first number is the one that gets windowed.
    addConversion("year first window start", yearFirst, "76/1/1", QDate(1976, 1, 1));
    addConversion("year first window end", yearFirst, "75/1/1", QDate(2075, 1, 1));
    addConversion("year first four digits", yearFirst, "0075/1/1", QDate(75, 1, 1));
    addConversion("month first window start", monthFirst, "1/1/76", QDate(1976, 1, 1));
    addConversion("month first window end", monthFirst, "1/1/75", QDate(2075, 1, 1));
}

// Rows for the final check in dateOf(): numbers that scan well must still name a real day in the
// years 1 to 9999.
void DateConversionTest::calendarDates_data()
{
    addConversionColumns();
    const auto f = dayFirst;
    addConversion("30 April", f, "30.04.2026", QDate(2026, 4, 30));
    addConversion("31 April", f, "31.04.2026", QDate());
    addConversion("31 May", f, "31.05.2026", QDate(2026, 5, 31));
    addConversion("32 January", f, "32.01.2026", QDate());
    addConversion("28 February 2023", f, "28.02.2023", QDate(2023, 2, 28));
    addConversion("29 February 2023", f, "29.02.2023", QDate());
    addConversion("29 February 2024", f, "29.02.2024", QDate(2024, 2, 29));
    addConversion("30 February 2024", f, "30.02.2024", QDate());
    // 1900 is divisible by 100 but not by 400, so it has no 29 February. 2000 is divisible by 400
    // and has one.
    addConversion("29 February 1900", f, "29.02.1900", QDate());
    addConversion("29 February 2000", f, "29.02.2000", QDate(2000, 2, 29));
    addConversion("29 February short year", f, "29.02.24", QDate(2024, 2, 29));
    // The year is widened to 2023 before the day is checked, so the leap-year rule applies to 2023
    // and not to year 23.
    addConversion("29 February short non-leap year", f, "29.02.23", QDate());
    // Without a year in the text, 29 February stands or falls with the current year: valid in
    // 2024, refused in 2023 by the next row.
    addConversion("29 February this leap year", f, "29.02", QDate(2024, 2, 29), QDate(2024, 7, 1));
    addConversion("29 February this year", f, "29.02", QDate(), QDate(2023, 7, 1));
    addConversion("month 12", f, "1.12.2026", QDate(2026, 12, 1));
    addConversion("month 13", f, "1.13.2026", QDate());
    addConversion("month 0", f, "1.0.2026", QDate());
    addConversion("day 0", f, "0.1.2026", QDate());
    addConversion("year 1", f, "1.1.0001", QDate(1, 1, 1));
    addConversion("year 0 four digits", f, "1.1.0000", QDate());
    // Three zeros are a literal year 0 and fail, unlike "0" and "00", which the window turns into
    // 2000.
    addConversion("year 0 three digits", f, "1.1.000", QDate());
    addConversion("year first year 0", yearFirst, "0000/1/1", QDate());
    addConversion("month first month 13", monthFirst, "13/1/2026", QDate());
    addConversion("month first day 0", monthFirst, "1/0/2026", QDate());
}

// Rows for Scanner::number(): one to four ASCII digits and no sign.
void DateConversionTest::numbers_data()
{
    addConversionColumns();
    const auto f = dayFirst;
    addConversion("four-digit day", f, "0001.01.2026", QDate(2026, 1, 1));
    // The fifth digit fails the number even though its value would be 1, because digits are
    // counted and not the value.
    addConversion("five-digit day", f, "00001.01.2026", QDate());
    addConversion("five-digit year", f, "1.1.20260", QDate());
    addConversion("five-digit year with zeros", f, "1.1.00005", QDate());
    addConversion("twenty-digit year", f, "1.1.99999999999999999999", QDate());
    // Scanning gives up at the fifth digit, so the accumulated value never nears the limits of
    // int, however long the run is.
    addConversion("huge digit run", f, "1.1." + QString(1000, u'9'), QDate());
    addConversion("huge first number", f, QString(1000, u'1') + ".1.2026", QDate());
    addConversion("plus sign", f, "+1.1.2026", QDate());
    // The minus sign is no digit, so the second dot passes for a trailing separator and "-2026" is
    // left over, which fails the conversion.
    addConversion("minus sign", f, "1.1.-2026", QDate());
    addConversion("letter digit", f, "1.l.2026", QDate());
    // Only ASCII digits are digits of the record date.
    addConversion("arabic-indic digits", f, QStringLiteral(u"١٢.٥.٢٠٢٦"), QDate());
    addConversion("fullwidth digit", f, QStringLiteral(u"１.5.2026"), QDate());
    addConversion("superscript digit", f, QStringLiteral(u"1.5.202²"), QDate());
}

// Rows with nothing to read, or with characters before, inside or after the date. Anything but
// blanks and one trailing separator around the date refuses the whole text.
void DateConversionTest::textAroundTheDate_data()
{
    addConversionColumns();
    const auto f = dayFirst;
    addConversion("empty", f, "", QDate());
    addConversion("null", f, QString(), QDate());
    addConversion("blank", f, " ", QDate());
    addConversion("blanks", f, "          ", QDate());
    addConversion("only separators", f, "..", QDate());
    addConversion("letter after", f, "12.05.2026x", QDate());
    addConversion("letter after blank", f, "12.05.2026 x", QDate());
    addConversion("letter after trailing separator", f, "12.05.2026.x", QDate());
    addConversion("letter after two numbers", f, "12.05x", QDate());
    addConversion("letter before", f, "x12.05.2026", QDate());
    addConversion("letter inside", f, "12.o5.2026", QDate());
    // strToDate() does not stop at a NUL. The character is neither blank, digit nor separator, so
    // it is left over at the end and the date is refused.
    addConversion("NUL after", f, withNul("12.05.2026"), QDate());
    addConversion("NUL after blank", f, withNul("12.05.2026 "), QDate());
    addConversion("NUL after trailing separator", f, withNul("12.05.2026."), QDate());
    addConversion("NUL after two numbers", f, withNul("12.05"), QDate());
    addConversion("NUL padded record", f, withNul("12.05.26", QString(QChar(0))), QDate());
    addConversion("NUL before", f, withNul("", "12.05.2026"), QDate());
    // The NUL ends the second number at "0". No separator follows and text remains, so the
    // conversion fails before any month is checked.
    addConversion("NUL inside number", f, withNul("12.0", "5.2026"), QDate());
    addConversion("NUL for separator", f, withNul("12", "05.2026"), QDate());
    addConversion("NUL only", f, withNul(""), QDate());
    // Only U+0020 is a blank.
    addConversion("tab before", f, "\t12.05.2026", QDate());
    addConversion("tab after", f, "12.05.2026\t", QDate());
    addConversion("newline after", f, "12.05.2026\n", QDate());
    addConversion("no-break space after", f, QStringLiteral(u"12.05.2026\u00a0"), QDate());
}

// One text is read under many formats, and the three possible results differ, so each row shows
// which order the format's letters selected.
void DateConversionTest::orderFromFormat_data()
{
    addConversionColumns();
    // "12/5/6" is 12 May 2006 day first, 5 December 2006 month first, 6 May 2012 year first.
    const QString text = QStringLiteral("12/5/6");
    const QDate dmy(2006, 5, 12);
    const QDate mdy(2006, 12, 5);
    // Here 12 is the short year: within 1976 to 2075 it means 2012. In the two dates above the 6
    // means 2006.
    const QDate ymd(2012, 5, 6);
    const auto order = [&](const char* name, const char* format, QDate expected) {
        addConversion(name, ShortDateFormat{QString::fromLatin1(format), u'/'}, text, expected);
    };
    order("day first", "dd/MM/yy", dmy);
    order("month first", "M/d/yy", mdy);
    order("year first", "yy/M/d", ymd);
    order("upper-case day", "DD/MM/YY", dmy);
    order("upper-case year", "YY/MM/DD", ymd);
    order("lower-case month", "mm/dd/yy", mdy);
    // Only the first deciding letter counts. The y selects year-month-day, so 5 is the month
    // although this format puts the day second.
    order("year first day before month", "yyyy/dd/MM", ymd);
    // The leading M selects month-day-year, so the middle number is read as the day and not as the
    // year.
    order("month before year", "MM/yyyy/dd", mdy);
    order("e first", "ee/M/d", ymd);
    order("upper-case e first", "E/M/d", ymd);
    // g decides nothing and is passed over; the e behind it counts as a year letter.
    order("e after other letters", "gg ee/M/d", ymd);
    order("e after day", "d/M/ee", dmy);
    order("letters without d, m, y", "hh/ss/aa", mdy);
    order("no letters", "//", mdy);
    // Without d, m, y or e the order falls back to month-day-year.
    order("empty format", "", mdy);
    // Two numbers are day and month only under a day-first format.
    addConversion("two numbers day first", ShortDateFormat{"d/M/y", u'/'}, "12/5",
                  QDate(2026, 5, 12));
    addConversion("two numbers e first", ShortDateFormat{"e/M/d", u'/'}, "12/5",
                  QDate(2026, 12, 5));
    addConversion("two numbers no letters", ShortDateFormat{"", u'/'}, "12/5", QDate(2026, 12, 5));
}

// A blank separator makes separator() accept a whole run of blanks. It must find at least one, and
// it cannot tell a separating blank from a padding one.
void DateConversionTest::blankSeparator_data()
{
    addConversionColumns();
    const auto f = blankSeparated;
    addConversion("plain", f, "12 5 2026", QDate(2026, 5, 12));
    addConversion("runs of blanks", f, "12   5  2026", QDate(2026, 5, 12));
    addConversion("blanks around", f, "  12 5 2026  ", QDate(2026, 5, 12));
    addConversion("two-digit year", f, "12 5 26", QDate(2026, 5, 12));
    addConversion("two numbers", f, "12 5", QDate(2026, 5, 12));
    // The blanks are taken as a separator, no number follows, and the end is reached, so they pass
    // as trailing.
    addConversion("two numbers blanks after", f, "12 5   ", QDate(2026, 5, 12));
    addConversion("one number", f, "12", QDate());
    addConversion("one number blanks after", f, "12   ", QDate());
    // This scans as two numbers, day 125 of month 2026, and only the calendar check refuses it.
    addConversion("numbers not apart", f, "125 2026", QDate());
    // The blank after 2026 is used up as the trailing separator, which leaves the 1 unread.
    addConversion("fourth number", f, "12 5 2026 1", QDate());
    addConversion("other separator", f, "12.5.2026", QDate());
    addConversion("other separator blanked", f, "12 . 5 . 2026", QDate());
    addConversion("letter after", f, "12 5 2026 x", QDate());
    addConversion("NUL after", f, withNul("12 5 2026"), QDate());
    addConversion("NUL between", f, withNul("12 5", "2026"), QDate());
    addConversion("tab between", f, "12\t5 2026", QDate());
    addConversion("empty", f, "", QDate());
    addConversion("blanks only", f, "     ", QDate());
    addConversion("invalid date", f, "31 4 2026", QDate());
}

// An invalid current day must fail only the dates that need it. A year of three or four digits is
// complete in itself; a shorter or missing one is not.
void DateConversionTest::unknownToday_data()
{
    addConversionColumns();
    const QDate unknown;
    addConversion("four-digit year", dayFirst, "12.05.2026", QDate(2026, 5, 12), unknown);
    addConversion("three-digit year", dayFirst, "12.05.999", QDate(999, 5, 12), unknown);
    addConversion("two-digit year", dayFirst, "12.05.26", QDate(), unknown);
    addConversion("two numbers", dayFirst, "12.05", QDate(), unknown);
    addConversion("year first two-digit year", yearFirst, "26/5/12", QDate(), unknown);
}

// Rows for the choice of separator: the first character that is no letter, quote mark or invisible
// formatting mark.
void DateConversionTest::fromFormat_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QChar>("separator");

    QTest::newRow("slash") << "yyyy/M/d" << QChar(u'/');
    QTest::newRow("dot") << "dd.MM.yy" << QChar(u'.');
    QTest::newRow("dash") << "dd-MM-yyyy" << QChar(u'-');
    QTest::newRow("blank") << "d MMM yyyy" << QChar(u' ');
    QTest::newRow("first of several") << "dd/MM yyyy" << QChar(u'/');
    // The dot comes before the blank and wins. The blanks need no handling in the format, since
    // the scanner skips them as padding.
    QTest::newRow("blank after dot") << "yy. M. d." << QChar(u'.');
    // The quote marks are passed over, and the quoted d is a letter like any other, so the dot is
    // found.
    QTest::newRow("quoted text first") << "'d'd.M.yy" << QChar(u'.');
    // U+200F belongs to the formatting category and is skipped, otherwise it would become the
    // separator.
    QTest::newRow("direction marks") << QStringLiteral(u"d\u200f/M\u200f/yyyy") << QChar(u'/');
    QTest::newRow("no separator") << "yyyyMMdd" << QChar(u'/');
    QTest::newRow("empty") << "" << QChar(u'/');
}

void DateConversionTest::fromFormat()
{
    QFETCH(QString, format);
    QFETCH(QChar, separator);

    const ShortDateFormat result = ShortDateFormat::fromFormat(format);

    // The format must come back unchanged, marks and quotes included, because strToDate() takes
    // the order from it.
    QCOMPARE(result.format, format);
    QCOMPARE(result.separator, separator);
}

// The expected formats repeat the locale data built into Qt, so a Qt with other data for one of
// these locales fails that row without any change in the code under test.
void DateConversionTest::fromLocale_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("format");
    QTest::addColumn<QChar>("separator");

    QTest::newRow("zh_CN") << QLocale("zh_CN") << "yyyy/M/d" << QChar(u'/');
    QTest::newRow("de_DE") << QLocale("de_DE") << "dd.MM.yy" << QChar(u'.');
    QTest::newRow("en_US") << QLocale("en_US") << "M/d/yy" << QChar(u'/');
    QTest::newRow("nl_NL") << QLocale("nl_NL") << "dd-MM-yyyy" << QChar(u'-');
    QTest::newRow("C") << QLocale::c() << "d MMM yyyy" << QChar(u' ');
    QTest::newRow("ar_EG") << QLocale("ar_EG") << QStringLiteral(u"d\u200f/M\u200f/yyyy")
                           << QChar(u'/');
}

void DateConversionTest::fromLocale()
{
    QFETCH(QLocale, locale);
    QFETCH(QString, format);
    QFETCH(QChar, separator);

    const ShortDateFormat result = ShortDateFormat::fromLocale(locale);

    QCOMPARE(result.format, format);
    QCOMPARE(result.separator, separator);
}

// Whole conversions under real locales, where both the order and the separator come from the
// locale's short format.
void DateConversionTest::localeDates_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDate>("expected");

    // The same record reads differently under different users' settings.
    QTest::newRow("de_DE") << QLocale("de_DE") << "05.06.07" << QDate(2007, 6, 5);
    QTest::newRow("en_US") << QLocale("en_US") << "05/06/07" << QDate(2007, 5, 6);
    // Year first, so the text that means 6 May 2007 in the row above is 7 June 2005 here.
    QTest::newRow("zh_CN") << QLocale("zh_CN") << "05/06/07" << QDate(2005, 6, 7);
    QTest::newRow("en_US other separator") << QLocale("en_US") << "05.06.07" << QDate();
    // Each dot is a separator and each blank after it padding. The last dot is the optional
    // trailing one, and 26 is widened to 2026.
    QTest::newRow("ko_KR") << QLocale("ko_KR") << "26. 5. 12." << QDate(2026, 5, 12);
    QTest::newRow("hu_HU") << QLocale("hu_HU") << "2026. 05. 12." << QDate(2026, 5, 12);
}

void DateConversionTest::localeDates()
{
    QFETCH(QLocale, locale);
    QFETCH(QString, text);
    QFETCH(QDate, expected);

    // These rows have no column for the current day, so this is the fixed day, which widens 07 to
    // 2007.
    const std::optional<QDate> result = strToDate(text, ShortDateFormat::fromLocale(locale), today);

    QCOMPARE(result.has_value(), expected.isValid());
    if (result)
        QCOMPARE(*result, expected);
}

// Runs without an application object; the code tested here uses only Qt's string, date and locale
// values.
QTEST_APPLESS_MAIN(DateConversionTest)

#include "DateConversionTest.moc"
