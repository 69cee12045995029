#pragma once

#include "DateConversion.h"
#include "RecordLayout.h"

#include <array>
#include <chrono>
#include <optional>
#include <string>
#include <string_view>

class KeyMemory;
class TextDecoder;
struct Edition;

enum class UsageType
{
    Unset,
    NetworkServer,
    NetworkClient,
};

// The text the usage box shows for `usage`: empty when the key names no usage type.
std::u16string_view usageText(UsageType usage);

// The key record as the window shows it, field by field.
struct KeyRecord
{
    std::u16string keyNumber;                              // after a leading blank, up to a NUL
    const Edition* edition = nullptr;                      // nullptr: no edition has this code
    std::optional<std::chrono::year_month_day> recordDate; // nullopt: keep the date shown
    UsageType usage = UsageType::Unset;
    bool member = false;
    bool gsp = false;
    bool trial = false;
    bool supervised = false;
    bool remote = false;
    std::u16string projectNumber; // six characters, NULs kept: the field shows up to the first NUL
    bool leased = false;
    std::array<bool, 10> packs{};
};

// What the platform lends the reader: how the key's text is decoded, how the user writes a
// short date, and today's date for dates that leave out the year or its century.
struct RecordContext
{
    const TextDecoder& decoder;
    ShortDateFormat dateFormat;
    std::optional<std::chrono::year_month_day> today;
};

// How one read of the record went: whether the key delivered every byte asked, and the whole
// buffer after it, pattern bytes included.
struct GroupOutcome
{
    bool delivered = false;
    std::string buffer;
};

using RecordOutcomes = std::array<GroupOutcome, recordLayout.size()>;

// Reads the key record from `key`, one field group after the other in the layout's order, each
// into its buffer freshly filled with its pattern, and applies the field rules. When `outcomes`
// is given, it receives each read's outcome, in the layout's order.
KeyRecord readKeyRecord(KeyMemory& key, const RecordContext& context,
                        RecordOutcomes* outcomes = nullptr);
