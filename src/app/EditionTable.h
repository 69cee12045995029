#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringView>
#include <array>
#include <string_view>

// A product code as the key stores it: twelve letters, then two digits.
inline constexpr qsizetype productCodeLength = 14;

// Positions in the edition list that change what the window offers.
inline constexpr int firstBaseEdition = 0;
inline constexpr int lastBaseEdition = 3;
inline constexpr int smsEdition = 47;

struct EditionEntry
{
    std::string_view code;
    QStringView text;
};

extern const std::array<EditionEntry, 51> editionTable;

// The edition text of the first entry whose code equals `productCode` byte for byte, or an
// empty string when none does. Nothing is trimmed: a blank or a NUL is a byte like any other.
QString editionFor(QByteArrayView productCode);
