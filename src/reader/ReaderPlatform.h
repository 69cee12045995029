#pragma once

#include "DateConversion.h"
#include "TextDecoder.h"

#include <chrono>
#include <optional>
#include <string>

// What the platform lends the command line, taken from where the window takes it, so that both
// programs read and show the record alike under the same user settings: Qt's locale data on Linux
// (from a table made at build time), the regional settings on Windows.
const TextDecoder& keyTextDecoder();
ShortDateFormat userDateFormat();
std::optional<std::chrono::year_month_day> localToday();

// `date` as the window's date picker shows it.
std::u16string shownDate(std::chrono::year_month_day date);
