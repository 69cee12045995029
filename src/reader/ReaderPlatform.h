#pragma once

#include "DateConversion.h"
#include "HostFault.h"
#include "HostedKey.h"
#include "TextDecoder.h"

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <variant>

// What the platform lends the command line, taken from where the window takes it, so that both
// programs read and show the record alike under the same user settings: Qt's locale data on Linux
// (from a table made at build time), the regional settings on Windows.
const TextDecoder& keyTextDecoder();
ShortDateFormat userDateFormat();
std::optional<std::chrono::year_month_day> localToday();

// `date` as the window's date picker shows it.
std::u16string shownDate(std::chrono::year_month_day date);

// The key driver at `driver`, served by the key host beside the program as the window attaches
// it; or, when the window would start no host for it, why not.
std::variant<std::unique_ptr<HostedKey>, HostFault>
hostedDriver(const std::filesystem::path& driver);
