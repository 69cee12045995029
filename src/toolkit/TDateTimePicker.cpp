/*
 * Sets up a date field in the system locale's short format and throws for dates outside 1601 to
 * 9999, which QDateEdit would clamp or ignore.
 */
#include "TDateTimePicker.h"

#include "DateConversion.h"

#include <stdexcept>

TDateTimePicker::TDateTimePicker(QWidget* parent) : QDateEdit(parent)
{
    setCalendarPopup(true);
    setDateRange(QDate(1601, 1, 1), QDate(9999, 12, 31));
    setDisplayFormat(ShortDateFormat::fromLocale(QLocale::system()).format);
}

void TDateTimePicker::assignDate(QDate date)
{
    if (!date.isValid() || date < minimumDate() || date > maximumDate())
        throw std::out_of_range("The date is outside the range the date picker can show.");
    setDate(date);
}
