#pragma once

#include "DateConversion.h"

#include <chrono>
#include <optional>
#include <string_view>

// The short-date format made of the user's settings: `format` in Windows' notation (e.g.
// "yyyy/M/d", "dd.MM.yy", "M/d/yyyy") and `separator`, the date separator setting. The separator
// is the first character of the setting that is no direction mark (right-to-left locales put one
// beside each separator), as the runtime the program was first written for took it; with no such
// character it is the format's first character that is neither a letter, a quote nor a direction
// mark, and failing that '/', the most widespread date separator.
ShortDateFormat shortDateFormat(std::u16string_view format, std::u16string_view separator);

// The short-date format of the locale named `locale` ("zh-CN", "de-DE"), read as above. A locale
// the system does not know gives "" and '/'.
ShortDateFormat localeShortDateFormat(const wchar_t* locale);

// The short-date format and date separator of the user's regional settings.
ShortDateFormat userShortDateFormat();

// Today's date on the local clock; std::nullopt if the clock gives no valid date.
std::optional<std::chrono::year_month_day> today();
