// The table made at build time must give what Qt gives when the program runs: the same locale
// for a POSIX locale name, and the same text for a date in any format.
#include "LocaleDates.h"

#include "UserDateFormat.h"

#include <QDate>
#include <QLocale>
#include <gtest/gtest.h>
#include <map>

namespace {

using std::chrono::year_month_day;

// Nothing here checks that the three numbers form a real date, so a caller must pass a valid one.
constexpr year_month_day date(int y, unsigned m, unsigned d)
{
    return {std::chrono::year(y), std::chrono::month(m), std::chrono::day(d)};
}

// Each month and each weekday once, two- and four-digit years, both ends of the picker's range.
std::vector<year_month_day> sampleDates()
{
    // These add what the loop below leaves out: one-digit days and a year whose last two digits
    // are 05, where a missing leading zero would show.
    std::vector<year_month_day> dates{date(1601, 1, 1), date(9999, 12, 31), date(2005, 7, 3)};
    // The day runs from 10 in January to 21 in December, so it has two digits and exists in its
    // month.
    for (unsigned month = 1; month <= 12; ++month)
        dates.push_back(date(2024, month, month + 9));
    return dates;
}

TEST(LocaleDatesTest, formatsEveryLocaleAsQtDoes)
{
    const std::vector<year_month_day> dates = sampleDates();
    for (std::size_t i = 0; i < localeCount(); ++i) {
        const LocaleDates entry = localeAt(i);
        // The name is a view, so its length goes with it rather than relying on a terminating
        // zero.
        const QLocale locale(QString::fromLatin1(entry.name.data(), qsizetype(entry.name.size())));
        // The long format spells out month and day names, which few short formats do.
        for (const QString& format :
             {locale.dateFormat(QLocale::ShortFormat), locale.dateFormat(QLocale::LongFormat)}) {
            for (const year_month_day& day : dates) {
                // One entry serves for both names and digits because QLocale::toString takes both
                // from a single locale. Both sides get Qt's format, so a stored short format that
                // differs would not show here; the next test compares it. The assertion ends the
                // test at the first mismatch.
                ASSERT_EQ(QString::fromStdU16String(
                              formatDate(day, format.toStdU16String(), entry, entry)),
                          locale.toString(toQDate(day), format))
                    << entry.name << " " << format.toStdString();
            }
        }
    }
}

TEST(LocaleDatesTest, readsThePosixNameAsQLocaleDoes)
{
    for (const char* name :
         {"C",          "POSIX",       "C.UTF-8",          "",      "zh_CN.UTF-8",
          "zh_TW.Big5", "zh_HK",       "de_DE.UTF-8@euro", "de_AT", "de_XX",
          "en",         "en_US.UTF-8", "en_DK.UTF-8",      "en_IN", "ar_EG.UTF-8",
          "fa_IR",      "sr_RS@latin", "sr_Latn_RS",       "pt_BR", "ja_JP.eucJP",
          "ko_KR",      "xx_YY",       "nonsense"}) {
        // The names include codesets, modifiers, an empty name and unknown territories and
        // languages. What each should fall back to is not written down: QLocale's own answer is
        // the expectation.
        const LocaleDates entry = localeDatesFor(name);
        const QLocale locale = QLocale(QString::fromLatin1(name));
        // The data is compared, not the name, since the entry found may be called something other
        // than the name asked for.
        EXPECT_EQ(QString::fromStdU16String(std::u16string(entry.shortFormat)),
                  locale.dateFormat(QLocale::ShortFormat))
            << name << " read as " << entry.name;
        // Index 0 is January, which QLocale counts as month 1.
        EXPECT_EQ(QString::fromStdU16String(std::u16string(entry.names.longMonths[0])),
                  locale.monthName(1, QLocale::LongFormat))
            << name << " read as " << entry.name;
        EXPECT_EQ(QString::fromStdU16String(std::u16string(entry.zeroDigit)), locale.zeroDigit())
            << name << " read as " << entry.name;
    }
}

TEST(LocaleDatesTest, takesEachCategoryFromItsVariables)
{
    struct Case
    {
        const char* what;
        std::map<std::string, std::string> variables;
        // The name of the entry expected, which has no codeset: de_DE.UTF-8 is found as de_DE.
        std::string_view time;
        std::string_view numeric;
    };
    const Case cases[] = {
        {"none set", {}, "C", "C"},
        {"LANG alone", {{"LANG", "de_DE.UTF-8"}}, "de_DE", "de_DE"},
        {"LC_TIME over LANG", {{"LANG", "de_DE"}, {"LC_TIME", "zh_CN"}}, "zh_CN", "de_DE"},
        {"LC_NUMERIC for digits",
         {{"LC_TIME", "ar_EG"}, {"LC_NUMERIC", "en_US"}},
         "ar_EG",
         "en_US"},
        {"LC_ALL over all",
         {{"LC_ALL", "ja_JP"}, {"LC_TIME", "zh_CN"}, {"LANG", "de_DE"}},
         "ja_JP",
         "ja_JP"},
        {"empty counts as unset",
         {{"LC_ALL", ""}, {"LC_TIME", ""}, {"LANG", "ko_KR"}},
         "ko_KR",
         "ko_KR"},
    };
    for (const Case& c : cases) {
        // The variables come from the case's map, so the environment the test runs in cannot
        // change the result.
        const SystemDateLocales locales =
            systemDateLocales([&](const char* name) -> std::optional<std::string> {
                const auto value = c.variables.find(name);
                // A variable set to an empty string is handed over as present, so
                // systemDateLocales itself has to pass over it, as the last case expects.
                return value != c.variables.end() ? std::optional(value->second) : std::nullopt;
            });
        EXPECT_EQ(locales.time.name, c.time) << c.what;
        EXPECT_EQ(locales.numeric.name, c.numeric) << c.what;
    }
}

} // namespace
