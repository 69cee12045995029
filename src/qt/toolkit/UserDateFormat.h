#pragma once

#include "DateConversion.h"

#include <QDate>
#include <QLocale>
#include <QString>
#include <chrono>

// The short-date format of `format` in Qt's notation (e.g. "yyyy/M/d", "dd.MM.yy", "d MMM yyyy"),
// its separator taken from the format as the core's shortDateFormat takes it.
ShortDateFormat shortDateFormat(const QString& format);

// The short-date format of `locale`, read as above.
ShortDateFormat shortDateFormat(const QLocale& locale);

// The user's own: that of the system locale, which follows LC_ALL, LC_TIME and LANG.
ShortDateFormat userShortDateFormat();

std::chrono::year_month_day toYearMonthDay(QDate date);
QDate toQDate(std::chrono::year_month_day date);
