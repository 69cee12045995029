#pragma once

#include "Control.h"

#include <chrono>
#include <string>
#include <vector>

// The common controls' date picker, showing a date only, in the user's short date format,
// with a drop-down calendar. The date is written with a four-digit year; when that is wider than
// the field, without the blanks that pad its separators, then also without leading zeros, so
// that no digit or separator is cut off.
class TDateTimePicker : public Control
{
public:
    TDateTimePicker(const ControlDescription& description, HWND parent, HFONT font);

    std::chrono::year_month_day date() const;
    // Shows `date`; throws std::out_of_range for a date the picker cannot show (before
    // 1601-01-01, after 9999-12-31, no calendar date at all, or one the platform's picker
    // refuses), leaving the date shown as it was.
    void setDate(std::chrono::year_month_day date);

    // The date as the field writes it, and the width it leaves for that text, in pixels.
    std::wstring shownText() const;
    int textRoom() const;

private:
    std::wstring textIn(const std::wstring& format) const;
    int textWidth(const std::wstring& text) const;
    // Picks the first of the formats whose text fits the field, or the narrowest.
    void fitDate();

    std::vector<std::wstring> m_formats;
    std::wstring m_format;
};
