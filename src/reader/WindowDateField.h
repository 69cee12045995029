#pragma once

#include "LocaleDates.h"

#include <chrono>
#include <string>
#include <string_view>

// The window's date field as the build measured it, so that the command line fits a date into it
// as the window does, without Qt: the field's room and the widths of its face.

// The width in whole pixels that `text` takes in the field's face, as QFontMetrics gives it.
int windowTextWidth(std::u16string_view text);

// `date` as the window's date field shows it: in the narrowed short format of `time` that fits
// the field, with the names of `time` and the digits of `numeric`.
std::u16string windowShownDate(std::chrono::year_month_day date, const LocaleDates& time,
                               const LocaleDates& numeric);
