#pragma once

#include "Control.h"

#include <chrono>

// The common controls' date picker, showing a date only, in the user's short date format,
// with a drop-down calendar.
class TDateTimePicker : public Control
{
public:
    TDateTimePicker(const ControlDescription& description, HWND parent, HFONT font);

    std::chrono::year_month_day date() const;
    // Shows `date`; throws std::out_of_range for a date the picker cannot show (before
    // 1601-01-01, after 9999-12-31, no calendar date at all, or one the platform's picker
    // refuses), leaving the date shown as it was.
    void setDate(std::chrono::year_month_day date);
};
