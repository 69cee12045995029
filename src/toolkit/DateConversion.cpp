#include "DateConversion.h"

namespace {

constexpr QChar blank = u' ';

// No field of a date needs more than four digits (years end at 9999), and the cap keeps the value
// far from overflow however long a digit run the record holds.
constexpr int maxDigits = 4;

constexpr QChar defaultSeparator = u'/';

enum class DateOrder
{
    MonthDayYear,
    DayMonthYear,
    YearMonthDay
};

DateOrder orderOf(const QString& format)
{
    // Only ASCII letters count: a lower-cased foreign letter must not pass for d, m or y.
    for (const QChar c : format) {
        switch (c.unicode()) {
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

bool isAsciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

struct Number
{
    int value = 0;
    int digits = 0; // as written, leading zeros included: "05" is a two-digit year
};

class Scanner
{
public:
    Scanner(QStringView text, QChar separator) : m_text(text), m_separator(separator) {}

    std::optional<Number> number()
    {
        skipBlanks();
        Number number;
        while (m_pos < m_text.size() && isAsciiDigit(m_text[m_pos])) {
            if (++number.digits > maxDigits)
                return std::nullopt;
            number.value = number.value * 10 + (m_text[m_pos].unicode() - u'0');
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
            const qsizetype start = m_pos;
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

    QStringView m_text;
    QChar m_separator;
    qsizetype m_pos = 0;
};

int floorMod(int value, int divisor)
{
    const int remainder = value % divisor;
    return remainder < 0 ? remainder + divisor : remainder;
}

std::optional<int> yearOf(Number number, QDate today)
{
    if (number.digits > 2)
        return number.value;
    if (!today.isValid())
        return std::nullopt;
    // The hundred years starting fifty years back hold the one year with these last two digits.
    const int first = today.year() - 50;
    return first + floorMod(number.value - first, 100);
}

std::optional<QDate> dateOf(std::optional<int> year, int month, int day)
{
    // QDate knows years beyond 1..9999, the date field does not.
    if (!year || *year < 1 || *year > 9999 || !QDate::isValid(*year, month, day))
        return std::nullopt;
    return QDate(*year, month, day);
}

} // namespace

ShortDateFormat ShortDateFormat::fromFormat(const QString& format)
{
    for (const QChar c : format) {
        if (c.isLetter() || c == u'\'' || c.category() == QChar::Other_Format)
            continue;
        return {format, c};
    }
    return {format, defaultSeparator};
}

ShortDateFormat ShortDateFormat::fromLocale(const QLocale& locale)
{
    return fromFormat(locale.dateFormat(QLocale::ShortFormat));
}

std::optional<QDate> strToDate(QStringView text, const ShortDateFormat& format, QDate today)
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
        if (!today.isValid())
            return std::nullopt;
        if (order == DateOrder::DayMonthYear)
            return dateOf(today.year(), second->value, first->value);
        return dateOf(today.year(), first->value, second->value);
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
