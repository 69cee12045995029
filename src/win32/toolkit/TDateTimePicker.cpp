#include "TDateTimePicker.h"

#include "DateConversion.h"
#include "ShownDateFormat.h"
#include "UserDateFormat.h"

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

// The picker writes its text this far inside its edge, on either side.
constexpr int textInset = 2;

} // namespace

TDateTimePicker::TDateTimePicker(const ControlDescription& description, HWND parent, HFONT font)
    : Control(description, parent, font, DATETIMEPICK_CLASSW, DTS_SHORTDATEFORMAT)
{
    SYSTEMTIME range[2] = {systemTime(firstPickerDate), systemTime(lastPickerDate)};
    SendMessageW(handle(), DTM_SETRANGE, GDTR_MIN | GDTR_MAX, reinterpret_cast<LPARAM>(range));
    // Without a format of the user's, the picker keeps its own short date format.
    const std::u16string userFormat = userShortDateFormat().format;
    if (!userFormat.empty())
        for (const std::u16string& format : shownDateFormats(userFormat))
            m_formats.emplace_back(format.begin(), format.end());
    if (description.date) {
        const CalendarDate& d = *description.date;
        setDate(year(d.year) / month(static_cast<unsigned>(d.month)) /
                day(static_cast<unsigned>(d.day)));
    }
    fitDate();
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
    fitDate();
}

std::wstring TDateTimePicker::textIn(const std::wstring& format) const
{
    SYSTEMTIME time{};
    SendMessageW(handle(), DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&time));
    wchar_t text[128] = {};
    if (GetDateFormatEx(LOCALE_NAME_USER_DEFAULT, 0, &time, format.c_str(), text, 128, nullptr) <=
        0)
        return {};
    return text;
}

std::wstring TDateTimePicker::shownText() const
{
    if (m_format.empty())
        return textIn(L"");
    return textIn(m_format);
}

int TDateTimePicker::textWidth(const std::wstring& text) const
{
    HDC dc = GetDC(handle());
    const HGDIOBJ old =
        SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(handle(), WM_GETFONT, 0, 0)));
    SIZE size{};
    GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
    SelectObject(dc, old);
    ReleaseDC(handle(), dc);
    return size.cx;
}

int TDateTimePicker::textRoom() const
{
    RECT client{};
    GetClientRect(handle(), &client);
    // The drop-down button takes the right of the client area, as wide as a scroll bar.
    const int button = GetSystemMetrics(SM_CXVSCROLL);
    return client.right - client.left - button - 2 * textInset;
}

void TDateTimePicker::fitDate()
{
    if (m_formats.empty())
        return;
    const int room = textRoom();
    std::wstring chosen = m_formats.back();
    for (const std::wstring& format : m_formats) {
        if (textWidth(textIn(format)) <= room) {
            chosen = format;
            break;
        }
    }
    if (chosen != m_format) {
        m_format = chosen;
        SendMessageW(handle(), DTM_SETFORMATW, 0, reinterpret_cast<LPARAM>(m_format.c_str()));
    }
}
