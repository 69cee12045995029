#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

// The user's short-date settings, as the platform reports them: the format (e.g. "yyyy/M/d",
// "dd.MM.yy", "M/d/yy") and the separator written between the date's numbers.
struct ShortDateFormat
{
    std::u16string format;
    char16_t separator = u'/';
};

// The dates a date picker can show: those of the Gregorian calendar's common-control range.
inline constexpr std::chrono::year_month_day firstPickerDate{
    std::chrono::year(1601), std::chrono::January, std::chrono::day(1)};
inline constexpr std::chrono::year_month_day lastPickerDate{
    std::chrono::year(9999), std::chrono::December, std::chrono::day(31)};

constexpr bool pickerCanShow(std::chrono::year_month_day date)
{
    return date.ok() && date >= firstPickerDate && date <= lastPickerDate;
}

// Converts `text` as a date written in `format`; std::nullopt when it is no date.
//
// The text is a number, the separator and a number, optionally the separator and a third number,
// optionally one more separator, and nothing else. Blanks (U+0020) may precede each number and
// each separator and may follow the date; any other character, a NUL included, fails the
// conversion. Numbers are runs of ASCII digits of any length; leading zeros count as digits.
//
// The first of the letters d, m and y (case-insensitive, e counting as y) in the format decides
// the order: d gives day-month-year, y gives year-month-day, m or none of them month-day-year.
// A date of two numbers is in today's year; its numbers are day and month under day-month-year,
// month and day otherwise. A year written with one or two digits is the year in
// [today's year - 50, today's year + 49] with those last two digits; written with more digits
// ("0026", "00026"), it is that number. The result must be a real
// calendar date in the years 1 to 9999. Without `today`, dates that need the current year fail.
//
// A blank separator: a run of blanks separates two numbers, so "12 5 2026" and "12   5 2026" are
// the same date, and the optional trailing separator merges with the trailing blanks.
std::optional<std::chrono::year_month_day>
strToDate(std::u16string_view text, const ShortDateFormat& format,
          std::optional<std::chrono::year_month_day> today);
