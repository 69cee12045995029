#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

// The table that make-locale-table writes at build time. It holds no pointers, so that nothing
// of it needs relocating when the program starts: each text is its place in localeTextPool and
// its length, packed as place << 8 | length.
using LocaleText = std::uint32_t;

// Separator, short-date format, zero digit, 12 short and 12 long month names, 7 short and 7 long
// day names (Monday first).
using LocaleTexts = std::array<LocaleText, 43>;

struct LocaleName
{
    char name[16];     // as QLocale takes it, NUL-terminated
    std::uint16_t row; // in localeTextRows
};

extern const char16_t localeTextPool[];
extern const LocaleTexts localeTextRows[];
extern const LocaleName localeNames[]; // sorted by name
extern const std::size_t localeNameCount;
