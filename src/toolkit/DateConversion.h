#pragma once

#include <QChar>
#include <QDate>
#include <QLocale>
#include <QString>
#include <QStringView>
#include <optional>

// The user's short-date settings: the format in Qt's notation (e.g. "yyyy/M/d", "dd.MM.yy",
// "M/d/yy", "d MMM yyyy") and the separator written between the date's numbers.
struct ShortDateFormat
{
    QString format;
    QChar separator;

    // From a format in Qt's notation. The separator is the format's first character that is not a
    // letter. Qt's quote marks and invisible formatting marks are passed over: several
    // right-to-left locales put a direction mark next to each separator, and neither kind of mark
    // is ever typed between the numbers. A format without such a character gets '/', the most
    // widespread date separator.
    static ShortDateFormat fromFormat(const QString& format);

    // From a locale's short date format, read as fromFormat() does.
    static ShortDateFormat fromLocale(const QLocale& locale);
};

// Converts `text` as a date written in `format`; std::nullopt when it is no date.
//
// The text is a number, the separator and a number, optionally the separator and a third number,
// optionally one more separator, and nothing else. Blanks (U+0020) may precede each number and
// each separator and may follow the date; any other character, a NUL included, fails the
// conversion. Numbers are one to four ASCII digits.
//
// The first of the letters d, m and y (case-insensitive, e counting as y) in the format decides
// the order: d gives day-month-year, y gives year-month-day, m or none of them month-day-year.
// A date of two numbers is in today's year; its numbers are day and month under day-month-year,
// month and day otherwise. A year written with one or two digits is the year in
// [today.year() - 50, today.year() + 49] with those last two digits. The result must be a real
// calendar date in the years 1 to 9999. When `today` is invalid, dates that need the current year
// fail.
//
// A blank separator: a run of blanks separates two numbers, so "12 5 2026" and "12   5 2026" are
// the same date, and the optional trailing separator merges with the trailing blanks.
std::optional<QDate> strToDate(QStringView text, const ShortDateFormat& format, QDate today);
