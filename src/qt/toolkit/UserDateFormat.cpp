#include "UserDateFormat.h"

ShortDateFormat shortDateFormat(const QString& format)
{
    for (const QChar c : format) {
        if (c.isLetter() || c == u'\'' || c.category() == QChar::Other_Format)
            continue;
        return {format.toStdU16String(), c.unicode()};
    }
    return {format.toStdU16String(), u'/'};
}

ShortDateFormat shortDateFormat(const QLocale& locale)
{
    return shortDateFormat(locale.dateFormat(QLocale::ShortFormat));
}

ShortDateFormat userShortDateFormat()
{
    return shortDateFormat(QLocale::system());
}

std::chrono::year_month_day toYearMonthDay(QDate date)
{
    return {std::chrono::year(date.year()), std::chrono::month(unsigned(date.month())),
            std::chrono::day(unsigned(date.day()))};
}

QDate toQDate(std::chrono::year_month_day date)
{
    return QDate(int(date.year()), int(unsigned(date.month())), int(unsigned(date.day())));
}
