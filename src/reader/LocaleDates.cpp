#include "LocaleDates.h"

#include "LocaleTable.h"

#include <algorithm>

namespace {

std::u16string_view text(LocaleText packed)
{
    return {localeTextPool + (packed >> 8), packed & 0xFF};
}

template <std::size_t Count>
std::array<std::u16string_view, Count> texts(const LocaleTexts& row, std::size_t first)
{
    std::array<std::u16string_view, Count> result;
    for (std::size_t i = 0; i < Count; ++i)
        result[i] = text(row[first + i]);
    return result;
}

LocaleDates datesOf(const LocaleName& name)
{
    const LocaleTexts& row = localeTextRows[name.row];
    return {name.name,
            text(row[1]),
            text(row[0]).front(),
            text(row[2]),
            {texts<12>(row, 3), texts<12>(row, 15), texts<7>(row, 27), texts<7>(row, 34)}};
}

std::optional<LocaleDates> find(std::string_view name)
{
    const LocaleName* end = localeNames + localeNameCount;
    const LocaleName* entry = std::lower_bound(
        localeNames, end, name, [](const LocaleName& locale, std::string_view wanted) {
            return std::string_view(locale.name) < wanted;
        });
    if (entry == end || std::string_view(entry->name) != name)
        return std::nullopt;
    return datesOf(*entry);
}

std::string_view variable(const LocaleEnvironment& environment, const char* name,
                          std::string& store)
{
    store = environment(name).value_or(std::string());
    return store;
}

// LC_ALL, then `category`, then LANG, then C: the first that is set and not empty.
std::string localeName(const LocaleEnvironment& environment, const char* category)
{
    std::string value;
    for (const char* name : {"LC_ALL", category, "LANG"}) {
        if (!variable(environment, name, value).empty())
            return value;
    }
    return "C";
}

// The number `value` in the locale's digits, at least `width` of them.
std::u16string number(int value, std::size_t width, std::u16string_view zero)
{
    std::string ascii = std::to_string(value);
    if (ascii.size() < width)
        ascii.insert(0, width - ascii.size(), '0');
    std::u16string text;
    for (const char digit : ascii) {
        // Digits are consecutive code points; outside the BMP only the low surrogate changes.
        std::u16string written(zero);
        written.back() = static_cast<char16_t>(written.back() + (digit - '0'));
        text += written;
    }
    return text;
}

// How many times the character at `at` repeats from there.
std::size_t repeatCount(std::u16string_view format, std::size_t at)
{
    std::size_t end = at;
    while (end < format.size() && format[end] == format[at])
        ++end;
    return end - at;
}

// Quoted text in a format, from the quote at `at`: a doubled quote is a quote mark, inside or
// outside quoted text, and an unclosed quote runs to the end. Moves `at` past what it reads.
std::u16string quoted(std::u16string_view format, std::size_t& at)
{
    ++at;
    if (at < format.size() && format[at] == u'\'') {
        ++at;
        return u"'";
    }
    std::u16string text;
    while (at < format.size()) {
        if (format[at] == u'\'') {
            if (at + 1 < format.size() && format[at + 1] == u'\'') {
                text += u'\'';
                at += 2;
                continue;
            }
            ++at;
            break;
        }
        text += format[at++];
    }
    return text;
}

} // namespace

std::size_t localeCount()
{
    return localeNameCount;
}

LocaleDates localeAt(std::size_t index)
{
    return datesOf(localeNames[index]);
}

LocaleDates localeDatesFor(std::string_view posixName)
{
    const std::string_view name = posixName.substr(0, posixName.find_first_of(".@"));
    if (const auto exact = find(name))
        return *exact;
    const std::string_view language = name.substr(0, name.find('_'));
    const std::size_t lastSeparator = name.rfind('_');
    if (lastSeparator != std::string_view::npos) {
        if (const auto territory =
                find(std::string(language) + std::string(name.substr(lastSeparator))))
            return *territory;
    }
    if (const auto languageOnly = find(language))
        return *languageOnly;
    return *find("C");
}

SystemDateLocales systemDateLocales(const LocaleEnvironment& environment)
{
    return {localeDatesFor(localeName(environment, "LC_TIME")),
            localeDatesFor(localeName(environment, "LC_NUMERIC"))};
}

ShortDateFormat shortDateFormatOf(const LocaleDates& locale)
{
    return {std::u16string(locale.shortFormat), locale.separator};
}

std::u16string formatDate(std::chrono::year_month_day date, std::u16string_view format,
                          const LocaleDates& time, const LocaleDates& numeric)
{
    const int year = static_cast<int>(date.year());
    const unsigned month = static_cast<unsigned>(date.month());
    const unsigned day = static_cast<unsigned>(date.day());
    const unsigned weekday = std::chrono::weekday(std::chrono::sys_days(date)).iso_encoding();
    const std::u16string_view zero = numeric.zeroDigit;

    std::u16string text;
    std::size_t at = 0;
    while (at < format.size()) {
        const char16_t c = format[at];
        if (c == u'\'') {
            text += quoted(format, at);
            continue;
        }
        std::size_t repeat = repeatCount(format, at);
        switch (c) {
        case u'y':
            if (repeat >= 4) {
                repeat = 4;
                text += number(year, 4, zero);
            } else if (repeat >= 2) {
                repeat = 2;
                text += number(year % 100, 2, zero);
            } else {
                text += c;
            }
            break;
        case u'M':
            repeat = std::min<std::size_t>(repeat, 4);
            if (repeat <= 2)
                text += number(static_cast<int>(month), repeat, zero);
            else
                text += (repeat == 3 ? time.names.shortMonths : time.names.longMonths)[month - 1];
            break;
        case u'd':
            repeat = std::min<std::size_t>(repeat, 4);
            if (repeat <= 2)
                text += number(static_cast<int>(day), repeat, zero);
            else
                text += (repeat == 3 ? time.names.shortDays : time.names.longDays)[weekday - 1];
            break;
        default:
            text.append(format.substr(at, repeat));
            break;
        }
        at += repeat;
    }
    return text;
}
