#pragma once

#include "ShownDateFormat.h"

#include <cstddef>
#include <cstdint>

// The table that make-date-field-table writes at build time, measured on the window's own date
// field: its room, whether it is enabled, and the advances in its face of every character a date
// can be written with in any locale of the locale table. Advances are in 64ths of a pixel, as the
// font engine lays text out.
//
// Qt lays a line out in runs of one script each, and takes the face for a run by its script: a
// character of no script of its own (a digit 0 to 9, a separator, a blank) joins the run before
// it, or at the start of the line the first run after it, and takes that run's face.

// Scripts as Qt numbers them (QChar::Script); up to this one, a character has none of its own.
constexpr std::uint16_t commonScript = 2;

struct DateCharacter
{
    char32_t character;
    std::uint16_t script;
    std::uint32_t advance; // in a run of its own script, or of no script at all
};

// The advance of a character of no script of its own in a run of another script.
struct JoiningCharacter
{
    std::uint16_t runScript;
    char32_t character;
    std::uint32_t advance;
};

extern const DateFieldRoom dateFieldRoom;
extern const bool dateFieldEnabled;
extern const DateCharacter dateCharacters[]; // sorted by character
extern const std::size_t dateCharacterCount;
extern const JoiningCharacter joiningCharacters[]; // sorted by run script, then character
extern const std::size_t joiningCharacterCount;
