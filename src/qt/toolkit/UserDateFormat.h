#pragma once

#include "DateConversion.h"

#include <QDate>
#include <QLocale>
#include <QString>
#include <chrono>

// The short-date format of `format` in Qt's notation (e.g. "yyyy/M/d", "dd.MM.yy", "d MMM yyyy").
// The separator is the format's first character that is not a letter. Qt's quote marks and
// invisible formatting marks are passed over: several right-to-left locales put a direction mark
// next to each separator, and neither kind of mark is ever typed between the numbers. A format
// without such a character gets '/', the most widespread date separator.
ShortDateFormat shortDateFormat(const QString& format);

// The short-date format of `locale`, read as above.
ShortDateFormat shortDateFormat(const QLocale& locale);

// The user's own: that of the system locale, which follows LC_ALL, LC_TIME and LANG.
ShortDateFormat userShortDateFormat();

std::chrono::year_month_day toYearMonthDay(QDate date);
QDate toQDate(std::chrono::year_month_day date);
