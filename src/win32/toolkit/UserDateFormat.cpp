/*
 * Reads a locale's short-date pattern and separator from Windows and hands both to
 * shortDateFormat, and turns the local clock's time into a checked calendar date.
 */
#include "UserDateFormat.h"

#include "ShortDateSettings.h"

#include <string>
#include <windows.h>

namespace {

// The value of one of a locale's settings, or empty text if there is none.
std::u16string localeInfo(const wchar_t* locale, LCTYPE type)
{
    // Without a buffer the call only reports the size needed; zero means the setting could not be
    // read.
    const int length = GetLocaleInfoEx(locale, type, nullptr, 0);
    if (length <= 0)
        return {};
    std::wstring value(static_cast<std::size_t>(length), L'\0');
    if (GetLocaleInfoEx(locale, type, value.data(), length) <= 0)
        return {};
    // The length counts the terminating NUL.
    value.resize(static_cast<std::size_t>(length - 1));
    // On Windows a wchar_t is one UTF-16 unit, so a copy unit by unit loses nothing.
    return std::u16string(value.begin(), value.end());
}

} // namespace

ShortDateFormat localeShortDateFormat(const wchar_t* locale)
{
    return shortDateFormat(localeInfo(locale, LOCALE_SSHORTDATE), localeInfo(locale, LOCALE_SDATE));
}

ShortDateFormat userShortDateFormat()
{
    return localeShortDateFormat(LOCALE_NAME_USER_DEFAULT);
}

std::optional<std::chrono::year_month_day> today()
{
    SYSTEMTIME now;
    GetLocalTime(&now);
    const std::chrono::year_month_day date{
        std::chrono::year(now.wYear), std::chrono::month(now.wMonth), std::chrono::day(now.wDay)};
    if (!date.ok())
        return std::nullopt;
    return date;
}
