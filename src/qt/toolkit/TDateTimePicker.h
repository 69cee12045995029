#pragma once

#include <QDateEdit>

// A date picker: a date only, written in the user's short date format, with a drop-down
// calendar. Like the platform control it stands for, it accepts dates from 1601 to 9999.
class TDateTimePicker : public QDateEdit
{
    Q_OBJECT

public:
    explicit TDateTimePicker(QWidget* parent = nullptr);

    // Shows `date`. Unlike setDate(), which silently clamps, a date the control cannot show
    // is refused with std::out_of_range and the shown date stays as it was.
    void assignDate(QDate date);
};
