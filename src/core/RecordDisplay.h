#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <string_view>

struct KeyRecord;

// What a window lends to show a key record: one setter for each control the record fills. The
// yes/no boxes (member, GSP, payment) take the position of the item to select; the packs take
// their position among the ten pack boxes, in the form's order.
struct RecordSetters
{
    std::function<void(std::u16string_view)> keyNumber;
    std::function<void(std::u16string_view)> edition;
    // May refuse a date the picker cannot show by throwing; the date shown before then stays.
    std::function<void(std::chrono::year_month_day)> recordDate;
    std::function<void(std::u16string_view)> usage;
    std::function<void(int)> member;
    std::function<void(int)> gsp;
    std::function<void(bool)> trial;
    std::function<void(bool)> supervised;
    std::function<void(bool)> remote;
    std::function<void(std::u16string_view)> projectNumber;
    std::function<void(int)> payment;
    std::function<void(std::size_t, bool)> pack;
};

// The items of the yes/no boxes: "no" first, "yes" second.
inline constexpr int noItem = 0;
inline constexpr int yesItem = 1;

// Shows `record` through `setters`, in the order the key record is read, so the edition box has
// had its say on the SMS pack by the time the packs are set from the key. A record without a
// date, or with one the picker refuses, leaves the date shown before.
void showRecord(const KeyRecord& record, const RecordSetters& setters);
