/*
 * Feeds Qt's short date formats to the core's parser, each overload narrowing to the string one,
 * and converts dates between QDate and std::chrono.
 */
#include "UserDateFormat.h"

#include "ShortDateSettings.h"

ShortDateFormat shortDateFormat(const QString& format)
{
    // Qt keeps no separator apart from the format.
    return shortDateFormat(format.toStdU16String(), std::u16string_view());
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
    // A null QDate reports 0 for all three parts, which gives a value whose ok() is false.
    return {std::chrono::year(date.year()), std::chrono::month(unsigned(date.month())),
            std::chrono::day(unsigned(date.day()))};
}

QDate toQDate(std::chrono::year_month_day date)
{
    return QDate(int(date.year()), int(unsigned(date.month())), int(unsigned(date.day())));
}
