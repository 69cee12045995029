#pragma once

#include <array>
#include <cstddef>
#include <string_view>

// A product code as the key stores it: twelve letters, then two digits.
inline constexpr std::size_t productCodeLength = 14;

// The edition list, the items of the window's edition box: how many there are, and the positions
// that change what the window offers.
inline constexpr int editionListSize = 54;
inline constexpr int firstBaseEdition = 0;
inline constexpr int lastBaseEdition = 3;
inline constexpr int smsEdition = 47;

struct Edition
{
    // How the text relates to its item of the edition list.
    enum class Naming
    {
        Item,      // the item's text, exactly
        Shortened, // the item's text without its trailing parenthesised remark
    };

    std::string_view code;
    std::u16string_view text;
    int item; // position in the edition list of the item the text comes from
    Naming naming = Naming::Item;
};

extern const std::array<Edition, 51> editionTable;

// The first entry whose code equals `productCode` byte for byte, or nullptr when none does.
// Nothing is trimmed: a blank or a NUL is a byte like any other.
const Edition* editionFor(std::string_view productCode);
