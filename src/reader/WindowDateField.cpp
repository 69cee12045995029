#include "WindowDateField.h"

#include "DateFieldTable.h"
#include "ShownDateFormat.h"

#include <algorithm>
#include <tuple>
#include <vector>

namespace {

std::vector<char32_t> codePoints(std::u16string_view text)
{
    std::vector<char32_t> result;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < text.size())
            c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00);
        result.push_back(c);
    }
    return result;
}

// The table holds every character a date of the locale table is written with, and each of them
// beside each script they meet there; anything else counts as taking no room.
DateCharacter entryOf(char32_t character)
{
    const DateCharacter* end = dateCharacters + dateCharacterCount;
    const DateCharacter* entry = std::lower_bound(
        dateCharacters, end, character,
        [](const DateCharacter& c, char32_t wanted) { return c.character < wanted; });
    return entry != end && entry->character == character ? *entry : DateCharacter{character, 0, 0};
}

std::uint32_t advanceIn(std::uint16_t runScript, char32_t character)
{
    const JoiningCharacter* end = joiningCharacters + joiningCharacterCount;
    const JoiningCharacter* entry = std::lower_bound(
        joiningCharacters, end, std::tuple(runScript, character),
        [](const JoiningCharacter& c, const std::tuple<std::uint16_t, char32_t>& wanted) {
            return std::tuple(c.runScript, c.character) < wanted;
        });
    return entry != end && entry->runScript == runScript && entry->character == character
               ? entry->advance
               : 0;
}

} // namespace

int windowTextWidth(std::u16string_view text)
{
    std::vector<DateCharacter> line;
    for (const char32_t c : codePoints(text))
        line.push_back(entryOf(c));

    // The script of the run each character lies in, as Qt cuts the line into runs.
    std::vector<std::uint16_t> runScripts(line.size(), commonScript);
    std::uint16_t script = commonScript;
    std::size_t runStart = 0;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const std::uint16_t own = line[i].script;
        if (own == script || own <= commonScript)
            continue;
        if (script > commonScript) {
            std::fill(runScripts.begin() + runStart, runScripts.begin() + i, script);
            runStart = i;
        }
        script = own;
    }
    std::fill(runScripts.begin() + runStart, runScripts.end(), script);

    std::uint32_t sum = 0;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const bool joins = line[i].script <= commonScript && runScripts[i] > commonScript;
        sum += joins ? advanceIn(runScripts[i], line[i].character) : line[i].advance;
    }
    // The font engine rounds the whole line to pixels, halves up.
    return static_cast<int>((sum + 32) / 64);
}

std::u16string windowShownDate(std::chrono::year_month_day date, const LocaleDates& time,
                               const LocaleDates& numeric)
{
    const FittedDateFormat fitted = fitDateFormat(
        time.shortFormat, {dateFieldRoom, dateFieldEnabled}, [&](std::u16string_view format) {
            return windowTextWidth(formatDate(date, format, time, numeric));
        });
    return formatDate(date, fitted.format, time, numeric);
}
