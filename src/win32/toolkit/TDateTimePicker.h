#pragma once

#include "Control.h"

#include <chrono>
#include <string>
#include <vector>

// The common controls' date picker, showing a date only, in the user's short date format,
// with a drop-down calendar. The date is written with a four-digit year; when that is wider than
// the field, without the blanks that pad its separators, then also without leading zeros, so
// that no digit or separator is cut off. A disabled field that still cannot hold the date left of
// its drop-down button, which it cannot use, paints its face itself without the button and takes
// the narrowest text that fits then. Its tooltip gives the date in the user's long date format.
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
    bool showsDropDownButton() const { return !m_ownFace; }

protected:
    void paint(HDC dc) const override;

private:
    std::wstring textIn(const std::wstring& format, DWORD flags = 0) const;
    int textWidth(const std::wstring& text) const;
    int roomBesideButton() const;
    int roomWithoutButton() const;
    // Picks the first of the formats whose text fits the field, or the narrowest, and describes
    // the date in full.
    void fitDate();
    bool fitsBesideButton(const std::wstring& format) const;
    void useFormat(const std::wstring& format, bool ownFace);

    std::vector<std::wstring> m_formats;
    std::wstring m_format;
    bool m_ownFace = false;
    HWND m_tip = nullptr;
};
