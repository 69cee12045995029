#include "UserDateFormat.h"

#include <algorithm>
#include <string>
#include <windows.h>

namespace {

bool isDirectionMark(char16_t c)
{
    return c == u'\u061C' || c == u'\u200E' || c == u'\u200F' ||
           (c >= u'\u202A' && c <= u'\u202E') || (c >= u'\u2066' && c <= u'\u2069');
}

bool isAsciiLetter(char16_t c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

// The value of one of a locale's settings, or empty text if there is none.
std::u16string localeInfo(const wchar_t* locale, LCTYPE type)
{
    const int length = GetLocaleInfoEx(locale, type, nullptr, 0);
    if (length <= 0)
        return {};
    std::wstring value(static_cast<std::size_t>(length), L'\0');
    if (GetLocaleInfoEx(locale, type, value.data(), length) <= 0)
        return {};
    // The length counts the terminating NUL.
    value.resize(static_cast<std::size_t>(length - 1));
    return std::u16string(value.begin(), value.end());
}

} // namespace

ShortDateFormat shortDateFormat(std::u16string_view format, std::u16string_view separator)
{
    ShortDateFormat result{std::u16string(format), u'/'};
    const auto inSetting = std::find_if_not(separator.begin(), separator.end(), isDirectionMark);
    if (inSetting != separator.end()) {
        result.separator = *inSetting;
        return result;
    }
    const auto inFormat = std::find_if(format.begin(), format.end(), [](char16_t c) {
        return !isAsciiLetter(c) && c != u'\'' && !isDirectionMark(c);
    });
    if (inFormat != format.end())
        result.separator = *inFormat;
    return result;
}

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
