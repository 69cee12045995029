#pragma once

#include "EditionRule.h"
#include "KeyRecord.h"

#include <chrono>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>

class KeyMemory;

// One read of the key, as the window would show it and as support needs to see it.
struct ReadReport
{
    enum class Outcome
    {
        Complete, // every read delivered
        Partial,  // some reads delivered, some not
        NoKey,    // no read delivered
    };

    KeyRecord record;
    RecordOutcomes reads;
    std::u16string editionCode; // the product code as text, as the key holds it
    std::u16string dateText;    // the record date as the key holds it
    // The record date when the window would show it, and how it shows it; nullopt when it is
    // no date or one its date picker cannot show.
    std::optional<std::chrono::year_month_day> date;
    std::u16string shownDate;
    bool gspShown = true;     // the GSP option, hidden for editions without it
    bool smsPackShown = true; // the SMS pack, hidden for the edition that includes it

    Outcome outcome() const;
};

using DateDisplay = std::function<std::u16string(std::chrono::year_month_day)>;

// Reads the record once, as the window's read command does, from a window that shows nothing yet.
ReadReport readReport(KeyMemory& key, const RecordContext& context, const DateDisplay& showDate);
