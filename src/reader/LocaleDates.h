#pragma once

#include "DateConversion.h"

#include <array>
#include <chrono>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

// The date data of one locale as Qt has it, taken from Qt at build time: what the window's date
// picker needs to read and to show a date.
struct LocaleDates
{
    struct Names
    {
        std::array<std::u16string_view, 12> shortMonths;
        std::array<std::u16string_view, 12> longMonths;
        std::array<std::u16string_view, 7> shortDays; // Monday first
        std::array<std::u16string_view, 7> longDays;
    };

    std::string_view name;           // as QLocale takes it: "zh_CN", "sr_Latn_RS", "C"
    std::u16string_view shortFormat; // in Qt's notation: "yyyy/M/d", "d MMM yyyy"
    char16_t separator;              // the date separator the window reads from that format
    std::u16string_view zeroDigit;   // one character, two code units outside the BMP
    Names names;
};

// Every name of the table, sorted by name.
std::size_t localeCount();
LocaleDates localeAt(std::size_t index);

// The entry QLocale gives for a POSIX locale name ("de_DE.UTF-8@euro"): its codeset and modifier
// dropped, then the name itself, the language and territory without a script, or the language
// alone; the C locale for a name Qt would not know.
LocaleDates localeDatesFor(std::string_view posixName);

// The value of an environment variable, or nothing when it is unset.
using LocaleEnvironment = std::function<std::optional<std::string>(const char* name)>;

// The locales Qt's system locale takes its dates from: the date format and names follow
// LC_ALL, then LC_TIME, then LANG; its digits LC_ALL, then LC_NUMERIC, then LANG. An empty
// variable counts as unset, and with none of them set the locale is C.
struct SystemDateLocales
{
    LocaleDates time;
    LocaleDates numeric;
};
SystemDateLocales systemDateLocales(const LocaleEnvironment& environment);

// The short-date format the window's date conversion takes from `locale`.
ShortDateFormat shortDateFormatOf(const LocaleDates& locale);

// `date` written as QLocale::toString writes it in `format`, with the names of `time` and the
// digits of `numeric`.
std::u16string formatDate(std::chrono::year_month_day date, std::u16string_view format,
                          const LocaleDates& time, const LocaleDates& numeric);
