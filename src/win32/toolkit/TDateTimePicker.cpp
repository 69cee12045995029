#include "TDateTimePicker.h"

#include "DateConversion.h"

#include <stdexcept>

namespace {

using namespace std::chrono;

SYSTEMTIME systemTime(year_month_day date)
{
    SYSTEMTIME time{};
    time.wYear = static_cast<WORD>(static_cast<int>(date.year()));
    time.wMonth = static_cast<WORD>(static_cast<unsigned>(date.month()));
    time.wDay = static_cast<WORD>(static_cast<unsigned>(date.day()));
    time.wDayOfWeek = static_cast<WORD>(weekday(sys_days(date)).c_encoding());
    return time;
}

} // namespace

TDateTimePicker::TDateTimePicker(const ControlDescription& description, HWND parent, HFONT font)
    : Control(description, parent, font, DATETIMEPICK_CLASSW, DTS_SHORTDATEFORMAT)
{
    SYSTEMTIME range[2] = {systemTime(firstPickerDate), systemTime(lastPickerDate)};
    SendMessageW(handle(), DTM_SETRANGE, GDTR_MIN | GDTR_MAX, reinterpret_cast<LPARAM>(range));
    if (description.date) {
        const CalendarDate& d = *description.date;
        setDate(year(d.year) / month(static_cast<unsigned>(d.month)) /
                day(static_cast<unsigned>(d.day)));
    }
}

year_month_day TDateTimePicker::date() const
{
    SYSTEMTIME time{};
    SendMessageW(handle(), DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&time));
    return year(time.wYear) / month(time.wMonth) / day(time.wDay);
}

void TDateTimePicker::setDate(year_month_day date)
{
    if (!pickerCanShow(date))
        throw std::out_of_range("The date is outside the range the date picker can show.");
    SYSTEMTIME time = systemTime(date);
    SendMessageW(handle(), DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&time));
    // Some pickers narrow the range on their own (Wine's calendar begins on 1752-09-14) and
    // ignore a date before it without saying so.
    if (this->date() != date)
        throw std::out_of_range("The date picker refused the date.");
}
