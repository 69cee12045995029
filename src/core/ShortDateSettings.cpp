/*
 * Builds a ShortDateFormat by copying the format text and choosing one separator character, from
 * the setting first, then from the format, else '/'.
 */
#include "ShortDateSettings.h"

#include <algorithm>
#include <string>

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

} // namespace

ShortDateFormat shortDateFormat(std::u16string_view format, std::u16string_view separatorSetting)
{
    ShortDateFormat result{std::u16string(format), u'/'};
    // With U+200F before '/', the mark is skipped and '/' is taken.
    const auto inSetting =
        std::find_if_not(separatorSetting.begin(), separatorSetting.end(), isDirectionMark);
    if (inSetting != separatorSetting.end()) {
        result.separator = *inSetting;
        return result;
    }
    // In "dd.MM.yy" this stops at '.', in "d MMM" at the blank.
    const auto inFormat = std::find_if(format.begin(), format.end(), [](char16_t c) {
        return !isAsciiLetter(c) && c != u'\'' && !isDirectionMark(c);
    });
    if (inFormat != format.end())
        result.separator = *inFormat;
    return result;
}
