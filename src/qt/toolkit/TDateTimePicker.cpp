#include "TDateTimePicker.h"

#include "DateConversion.h"
#include "UserDateFormat.h"

#include <stdexcept>

TDateTimePicker::TDateTimePicker(QWidget* parent) : QDateEdit(parent)
{
    setCalendarPopup(true);
    setDateRange(toQDate(firstPickerDate), toQDate(lastPickerDate));
    setDisplayFormat(QLocale::system().dateFormat(QLocale::ShortFormat));
}

void TDateTimePicker::assignDate(QDate date)
{
    if (!date.isValid() || date < minimumDate() || date > maximumDate())
        throw std::out_of_range("The date is outside the range the date picker can show.");
    setDate(date);
}
