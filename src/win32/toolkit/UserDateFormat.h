#pragma once

#include "DateConversion.h"

#include <chrono>
#include <optional>
#include <string_view>

// The short-date format of the locale named `locale` ("zh-CN", "de-DE"): its format and date
// separator settings, read as the core's shortDateFormat reads them. A locale the system does not
// know gives "" and '/'.
ShortDateFormat localeShortDateFormat(const wchar_t* locale);

// The short-date format and date separator of the user's regional settings.
ShortDateFormat userShortDateFormat();

// Today's date on the local clock; std::nullopt if the clock gives no valid date.
std::optional<std::chrono::year_month_day> today();
