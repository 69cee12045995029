#include "DateConversion.h"

#include <algorithm>

namespace {

using std::chrono::year_month_day;

constexpr char16_t blank = u' ';

// No field of a date reaches 10000 (years end at 9999): a number's value stops growing there, so
// any run of digits, zero-padded or not, is read without overflow and a too-large one still fails.
constexpr int saturatedValue = 10000;

enum class DateOrder
{
    MonthDayYear,
    DayMonthYear,
    YearMonthDay
};

DateOrder orderOf(std::u16string_view format)
{
    // Only ASCII letters count: a lower-cased foreign letter must not pass for d, m or y.
    for (const char16_t c : format) {
        switch (c) {
        case u'd':
        case u'D':
            return DateOrder::DayMonthYear;
        case u'm':
        case u'M':
            return DateOrder::MonthDayYear;
        case u'y':
        case u'Y':
        case u'e':
        case u'E':
            return DateOrder::YearMonthDay;
        default:
            break;
        }
    }
    return DateOrder::MonthDayYear;
}

bool isAsciiDigit(char16_t c)
{
    return c >= u'0' && c <= u'9';
}

struct Number
{
    int value = 0;
    std::size_t digits = 0; // as written, leading zeros included: "05" is a two-digit year
};

class Scanner
{
public:
    Scanner(std::u16string_view text, char16_t separator) : m_text(text), m_separator(separator) {}

    std::optional<Number> number()
    {
        skipBlanks();
        Number number;
        while (m_pos < m_text.size() && isAsciiDigit(m_text[m_pos])) {
            ++number.digits;
            number.value = std::min(number.value * 10 + (m_text[m_pos] - u'0'), saturatedValue);
            ++m_pos;
        }
        if (number.digits == 0)
            return std::nullopt;
        return number;
    }

    bool nextIsNumber()
    {
        skipBlanks();
        return m_pos < m_text.size() && isAsciiDigit(m_text[m_pos]);
    }

    bool separator()
    {
        if (m_separator == blank) {
            // Blanks pad as well as separate here, so any run of them is one separator.
            const std::size_t start = m_pos;
            skipBlanks();
            return m_pos > start;
        }
        skipBlanks();
        if (m_pos < m_text.size() && m_text[m_pos] == m_separator) {
            ++m_pos;
            return true;
        }
        return false;
    }

    bool atEnd()
    {
        skipBlanks();
        return m_pos == m_text.size();
    }

private:
    void skipBlanks()
    {
        while (m_pos < m_text.size() && m_text[m_pos] == blank)
            ++m_pos;
    }

    std::u16string_view m_text;
    char16_t m_separator;
    std::size_t m_pos = 0;
};

int floorMod(int value, int divisor)
{
    const int remainder = value % divisor;
    return remainder < 0 ? remainder + divisor : remainder;
}

int yearOf(year_month_day date)
{
    return static_cast<int>(date.year());
}

std::optional<int> yearOf(Number number, std::optional<year_month_day> today)
{
    if (number.digits > 2)
        return number.value;
    if (!today)
        return std::nullopt;
    // The hundred years starting fifty years back hold the one year with these last two digits.
    const int first = yearOf(*today) - 50;
    return first + floorMod(number.value - first, 100);
}

std::optional<year_month_day> dateOf(std::optional<int> year, int month, int day)
{
    if (!year || *year < 1 || *year > 9999 || month < 1 || month > 12 || day < 1 || day > 31)
        return std::nullopt;
    const year_month_day date{std::chrono::year(*year),
                              std::chrono::month(static_cast<unsigned>(month)),
                              std::chrono::day(static_cast<unsigned>(day))};
    if (!date.ok())
        return std::nullopt;
    return date;
}

} // namespace

std::optional<year_month_day> strToDate(std::u16string_view text, const ShortDateFormat& format,
                                        std::optional<year_month_day> today)
{
    Scanner scanner(text, format.separator);

    const std::optional<Number> first = scanner.number();
    if (!first || !scanner.separator())
        return std::nullopt;
    const std::optional<Number> second = scanner.number();
    if (!second)
        return std::nullopt;

    std::optional<Number> third;
    if (scanner.separator()) {
        // Without a number after it, that separator was the optional trailing one.
        if (scanner.nextIsNumber()) {
            third = scanner.number();
            if (!third)
                return std::nullopt;
            scanner.separator();
        }
    }
    if (!scanner.atEnd())
        return std::nullopt;

    const DateOrder order = orderOf(format.format);
    if (!third) {
        // Day and month alone are a date in the current year.
        if (!today)
            return std::nullopt;
        if (order == DateOrder::DayMonthYear)
            return dateOf(yearOf(*today), second->value, first->value);
        return dateOf(yearOf(*today), first->value, second->value);
    }

    switch (order) {
    case DateOrder::DayMonthYear:
        return dateOf(yearOf(*third, today), second->value, first->value);
    case DateOrder::YearMonthDay:
        return dateOf(yearOf(*first, today), second->value, third->value);
    case DateOrder::MonthDayYear:
        break;
    }
    return dateOf(yearOf(*third, today), first->value, second->value);
}
