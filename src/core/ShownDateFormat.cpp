#include "ShownDateFormat.h"

#include <algorithm>

namespace {

// Blanks that pad a separator: the space, and the no-break spaces some locales write instead.
bool isBlank(char16_t c)
{
    return c == u' ' || c == u'\u00A0' || c == u'\u202F';
}

bool isFieldLetter(char16_t c)
{
    return c == u'd' || c == u'M' || c == u'y';
}

// A format cut into its pieces: a run of one field letter, or the literal text between two runs
// (quotes included, as written).
struct Piece
{
    std::u16string text;
    bool field = false;
};

std::vector<Piece> pieces(std::u16string_view format)
{
    std::vector<Piece> result;
    std::size_t i = 0;
    while (i < format.size()) {
        if (isFieldLetter(format[i])) {
            std::size_t end = i;
            while (end < format.size() && format[end] == format[i])
                ++end;
            result.push_back({std::u16string(format.substr(i, end - i)), true});
            i = end;
            continue;
        }
        if (result.empty() || result.back().field)
            result.push_back({{}, false});
        std::u16string& literal = result.back().text;
        if (format[i] != u'\'') {
            literal += format[i++];
            continue;
        }
        // A quoted text runs to the next lone quote; an unclosed one to the end.
        literal += format[i++];
        while (i < format.size()) {
            literal += format[i++];
            if (literal.back() != u'\'')
                continue;
            if (i < format.size() && format[i] == u'\'')
                literal += format[i++];
            else
                break;
        }
    }
    return result;
}

std::u16string joined(const std::vector<Piece>& parts)
{
    std::u16string result;
    for (const Piece& part : parts)
        result += part.text;
    return result;
}

// The literal `text` without its blanks outside quotes; a text of blanks only becomes one blank,
// as it is the separator itself.
std::u16string withoutPadding(const std::u16string& text)
{
    if (!text.empty() && std::all_of(text.begin(), text.end(), isBlank))
        return text.substr(0, 1);
    std::u16string result;
    bool quoted = false;
    for (const char16_t c : text) {
        if (c == u'\'')
            quoted = !quoted;
        if (quoted || !isBlank(c))
            result += c;
    }
    return result;
}

} // namespace

std::u16string fourDigitYearFormat(std::u16string_view format)
{
    std::vector<Piece> parts = pieces(format);
    for (Piece& part : parts)
        if (part.field && part.text[0] == u'y' && part.text.size() < 4)
            part.text = u"yyyy";
    return joined(parts);
}

std::u16string twoDigitNumberFormat(std::u16string_view format)
{
    std::vector<Piece> parts = pieces(format);
    for (Piece& part : parts)
        if (part.field && part.text.size() == 1 && part.text[0] != u'y')
            part.text += part.text;
    return joined(parts);
}

std::vector<std::u16string> shownDateFormats(std::u16string_view format)
{
    std::vector<Piece> parts = pieces(fourDigitYearFormat(format));
    std::vector<std::u16string> result{joined(parts)};

    // Blanks before the first number or after the last pad nothing; they go entirely.
    for (std::size_t i = 0; i < parts.size(); ++i) {
        Piece& part = parts[i];
        if (part.field)
            continue;
        const bool outer = i == 0 || i + 1 == parts.size();
        part.text = withoutPadding(part.text);
        if (outer && part.text.size() == 1 && isBlank(part.text[0]))
            part.text.clear();
    }
    result.push_back(joined(parts));

    for (Piece& part : parts)
        if (part.field && part.text.size() == 2 && part.text[0] != u'y')
            part.text.resize(1);
    result.push_back(joined(parts));
    return result;
}

FittedDateFormat fitDateFormat(std::u16string_view shortFormat, const DateField& field,
                               const std::function<int(std::u16string_view format)>& width)
{
    const std::vector<std::u16string> formats = shownDateFormats(shortFormat);
    for (const std::u16string& format : formats) {
        const std::u16string laidOut =
            field.widestNumbersBesideButton ? twoDigitNumberFormat(format) : format;
        if (width(laidOut) <= field.room.besideButton)
            return {format, true};
    }
    if (field.enabled)
        return {formats.back(), true};
    for (const std::u16string& format : formats)
        if (width(format) <= field.room.withoutButton)
            return {format, false};
    return {formats.back(), false};
}
