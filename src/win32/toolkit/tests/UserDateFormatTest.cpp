#include "UserDateFormat.h"

#include <chrono>
#include <gtest/gtest.h>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

namespace {

using namespace std::chrono;

// Prints a locale name such as L"zh-CN" in test output.
std::string localeName(const wchar_t* locale)
{
    std::string name;
    for (const wchar_t* c = locale; *c != L'\0'; ++c)
        name += static_cast<char>(*c);
    return name;
}

struct LocaleFormatCase
{
    const wchar_t* locale;
    std::u16string_view format;
    char16_t separator;

    friend std::ostream& operator<<(std::ostream& out, const LocaleFormatCase& c)
    {
        return out << localeName(c.locale);
    }
};

class ShortDateFormatOfLocale : public testing::TestWithParam<LocaleFormatCase>
{
};

TEST_P(ShortDateFormatOfLocale, readsTheLocaleSettings)
{
    const LocaleFormatCase& c = GetParam();

    const ShortDateFormat result = localeShortDateFormat(c.locale);

    EXPECT_EQ(result.format, c.format);
    EXPECT_EQ(result.separator, c.separator);
}

// Locales whose settings Windows and Wine agree on.
const LocaleFormatCase localeFormatCases[] = {
    {L"zh-CN", u"yyyy/M/d", u'/'},
    {L"en-US", u"M/d/yyyy", u'/'},
    {L"nl-NL", u"d-M-yyyy", u'-'},
};

INSTANTIATE_TEST_SUITE_P(Locales, ShortDateFormatOfLocale, testing::ValuesIn(localeFormatCases));

struct LocaleDateCase
{
    const wchar_t* locale;
    // A record date and what it is under that locale's settings; nullopt: it is no date there.
    std::u16string_view text;
    std::optional<year_month_day> date;

    friend std::ostream& operator<<(std::ostream& out, const LocaleDateCase& c)
    {
        return out << localeName(c.locale);
    }
};

class RecordDateUnderLocale : public testing::TestWithParam<LocaleDateCase>
{
};

TEST_P(RecordDateUnderLocale, readsAsTheUserWritesDates)
{
    const LocaleDateCase& c = GetParam();
    const year_month_day today{year(2026), December, day(12)};

    EXPECT_EQ(strToDate(c.text, localeShortDateFormat(c.locale), today), c.date);
}

// The same record reads differently under different users' settings.
const LocaleDateCase localeDateCases[] = {
    {L"zh-CN", u"05/06/07", year(2005) / June / 7}, {L"de-DE", u"05.06.07", year(2007) / June / 5},
    {L"en-US", u"05/06/07", year(2007) / May / 6},  {L"en-US", u"05.06.07", std::nullopt},
    {L"nl-NL", u"5-6-2026", year(2026) / June / 5},
};

INSTANTIATE_TEST_SUITE_P(Locales, RecordDateUnderLocale, testing::ValuesIn(localeDateCases));

TEST(ShortDateFormatOfLocale, unknownLocaleGivesTheDefault)
{
    const ShortDateFormat result = localeShortDateFormat(L"xx-NOWHERE");

    EXPECT_EQ(result.format, u"");
    EXPECT_EQ(result.separator, u'/');
}

TEST(Today, isTheLocalDate)
{
    // Local time is at most a day away from UTC, whatever the time zone.
    const year_month_day utc{floor<days>(system_clock::now())};

    const std::optional<year_month_day> local = today();

    ASSERT_TRUE(local.has_value());
    const auto difference = sys_days(*local) - sys_days(utc);
    EXPECT_LE(difference, days(1));
    EXPECT_GE(difference, days(-1));
}

} // namespace
