#pragma once

#include <QDateEdit>
#include <QStringList>

// A date picker: a date only, written in the user's short date format, with a drop-down
// calendar. Like the platform control it stands for, it accepts dates from 1601 to 9999.
//
// The date is written with a four-digit year; when that is wider than the field, without the
// blanks that pad its separators, then also without leading zeros, so that no digit or separator
// is ever cut off. A disabled field that still cannot hold it gives up its drop-down button, which
// it cannot use, and takes the narrowest text that fits without it. The tooltip and the accessible
// description give the date in full, in the user's long date format; the accessible name stays the
// label's.
class TDateTimePicker : public QDateEdit
{
    Q_OBJECT

public:
    explicit TDateTimePicker(QWidget* parent = nullptr);

    // Shows `date`. Unlike setDate(), which silently clamps, a date the control cannot show
    // is refused with std::out_of_range and the shown date stays as it was.
    void assignDate(QDate date);

    // The width the field leaves for its text, in pixels.
    int textRoom() const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // Writes the date so that it fits the field, and describes it in full.
    void fitDate();
    // Picks the first of the formats whose text fits the field (or the narrowest when none
    // does); false when none does.
    bool fitFormat();
    void showDropDownButton(bool shown);

    QStringList m_formats;
};
