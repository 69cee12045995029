#pragma once

#include "ShownDateFormat.h"

#include <QDateEdit>
#include <string>

// A date picker: a date only, written in the short date format of its locale, with a drop-down
// calendar. Like the platform control it stands for, it accepts dates from 1601 to 9999.
//
// The date is written with a four-digit year; when that is wider than the field, without the
// blanks that pad its separators, then also without leading zeros, so that no digit or separator
// is ever cut off. A disabled field that still cannot hold it gives up its drop-down button, which
// it cannot use, and takes the narrowest text that fits without it. The tooltip and the accessible
// description give the date in full, in the long date format; the accessible name stays the
// label's.
class TDateTimePicker : public QDateEdit
{
    Q_OBJECT

public:
    explicit TDateTimePicker(QWidget* parent = nullptr);

    // Shows `date`. Unlike setDate(), which silently clamps, a date the control cannot show
    // is refused with std::out_of_range and the shown date stays as it was.
    void assignDate(QDate date);

    // The width the field leaves for its text as it stands, in pixels.
    int textRoom() const;
    // The width it leaves beside its drop-down button and without it, whichever it shows.
    DateFieldRoom textRooms();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // Writes the date so that it fits the field, and describes it in full.
    void fitDate();
    void showDropDownButton(bool shown);

    std::u16string m_shortFormat;
};
