/*
 * Measures and wraps UTF-8 text by terminal columns instead of bytes. Both public functions go
 * through characters(), which cuts the text into views of single characters and marks the wide
 * ones. The wrapper first splits a paragraph into words, noting which had a blank before them, and
 * then fills lines greedily.
 */
#include "TerminalText.h"

#include <vector>

namespace {

struct Character
{
    // A view into the caller's text, valid while that text lives.
    std::string_view bytes;
    bool wide;
};

// Code points that terminals draw two columns wide: the East Asian wide and full-width ranges
// that Chinese text uses.
bool isWide(char32_t c)
{
    return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0xA4CF) ||
           (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF60) ||
           (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x20000 && c <= 0x3FFFD);
}

std::vector<Character> characters(std::string_view text)
{
    std::vector<Character> result;
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        // The mask keeps the lead byte's payload: 0x1F, 0x0F or 0x07 for two, three or four bytes.
        // E7 8B 97 gives 7, then 0x1CB, then 0x72D7.
        char32_t code = length == 1 ? lead : lead & (0x3F >> (length - 1));
        for (std::size_t k = 1; k < length && i + k < text.size(); ++k)
            code = (code << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        // substr stops at the end of the text, so a sequence cut short there yields a shorter
        // view.
        result.push_back({text.substr(i, length), isWide(code)});
        i += length;
    }
    return result;
}

} // namespace

std::size_t terminalWidth(std::string_view text)
{
    std::size_t width = 0;
    for (const Character& c : characters(text))
        width += c.wide ? 2 : 1;
    return width;
}

std::string wrapForTerminal(std::string_view paragraph, std::size_t columns,
                            std::string_view indent)
{
    // Words are runs between break chances: a blank, or the gap before or after a wide
    // character.
    std::vector<std::string> words{{}};
    // Runs parallel to `words`: both must grow together.
    std::vector<bool> blankBefore{false};
    for (const Character& c : characters(paragraph)) {
        if (c.bytes == " ") {
            if (words.back().empty()) {
                // The word is still empty after a blank, after a wide character or at the start,
                // so runs of blanks collapse into one flag.
                blankBefore.back() = true;
            } else {
                words.emplace_back();
                blankBefore.push_back(true);
            }
            continue;
        }
        if (c.wide && !words.back().empty()) {
            words.emplace_back();
            blankBefore.push_back(false);
        }
        words.back() += c.bytes;
        if (c.wide) {
            words.emplace_back();
            blankBefore.push_back(false);
        }
    }

    std::string text;
    std::string line;
    for (std::size_t i = 0; i < words.size(); ++i) {
        // A trailing blank or wide character leaves an empty last word.
        if (words[i].empty())
            continue;
        const std::string gap = blankBefore[i] && !line.empty() ? " " : "";
        // With an empty line the word is taken whatever its width, which keeps an overlong word
        // whole. In 9 columns, "one two" (7) plus a blank and "three" (5) makes 13, so the line
        // ends and the blank is dropped.
        if (!line.empty() &&
            terminalWidth(indent) + terminalWidth(line) + gap.size() + terminalWidth(words[i]) >
                columns) {
            text += std::string(indent) + line + "\n";
            line = words[i];
        } else {
            line += gap + words[i];
        }
    }
    if (!line.empty())
        text += std::string(indent) + line + "\n";
    return text;
}
