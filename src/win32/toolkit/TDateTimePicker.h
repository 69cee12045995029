#pragma once

#include "Control.h"
#include "ShownDateFormat.h"

#include <chrono>
#include <string>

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
    // The width it leaves for its text beside its drop-down button and without it.
    DateFieldRoom textRooms() const;

    // What a picker made from `description` in `font` would show for `date`, and the room it
    // would have, worked out without making one.
    static std::wstring shownText(std::chrono::year_month_day date,
                                  const ControlDescription& description, HFONT font);
    static DateFieldRoom textRooms(const ControlDescription& description);

protected:
    void paint(HDC dc) const override;

private:
    SYSTEMTIME shownTime() const;
    // Writes the date in the format that fits the field, and describes it in full.
    void fitDate();
    void useFormat(const std::wstring& format, bool ownFace);

    std::u16string m_shortFormat; // the user's; empty: the picker keeps its own
    std::wstring m_format;
    bool m_ownFace = false;
    HWND m_tip = nullptr;
};
