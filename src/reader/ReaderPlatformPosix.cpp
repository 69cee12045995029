#include "CodePage936Decoder.h"
#include "LocaleDates.h"
#include "ReaderPlatform.h"
#include "WindowDateField.h"

#include <cstdlib>
#include <ctime>

namespace {

std::optional<std::string> environmentValue(const char* name)
{
    const char* value = std::getenv(name);
    return value != nullptr ? std::optional<std::string>(value) : std::nullopt;
}

const SystemDateLocales& dateLocales()
{
    static const SystemDateLocales locales = systemDateLocales(environmentValue);
    return locales;
}

} // namespace

const TextDecoder& keyTextDecoder()
{
    static const CodePage936Decoder decoder;
    return decoder;
}

ShortDateFormat userDateFormat()
{
    return shortDateFormatOf(dateLocales().time);
}

std::optional<std::chrono::year_month_day> localToday()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    if (localtime_r(&now, &local) == nullptr)
        return std::nullopt;
    const std::chrono::year_month_day date{std::chrono::year(local.tm_year + 1900),
                                           std::chrono::month(unsigned(local.tm_mon + 1)),
                                           std::chrono::day(unsigned(local.tm_mday))};
    return date.ok() ? std::optional(date) : std::nullopt;
}

std::u16string shownDate(std::chrono::year_month_day date)
{
    const SystemDateLocales& locales = dateLocales();
    return windowShownDate(date, locales.time, locales.numeric);
}
