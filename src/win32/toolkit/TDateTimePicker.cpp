#include "TDateTimePicker.h"

#include "DateConversion.h"
#include "Message.h"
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
    // Made after the picker, so that screen readers still take the label before it as its name.
    // A disabled window gets no mouse messages, so the tip watches the parent over the field.
    m_tip = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr,
                            WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP, CW_USEDEFAULT, CW_USEDEFAULT,
                            CW_USEDEFAULT, CW_USEDEFAULT, parent, nullptr,
                            GetModuleHandleW(nullptr), nullptr);
    TTTOOLINFOW tool{};
    tool.cbSize = sizeof tool;
    tool.uFlags = TTF_SUBCLASS;
    tool.hwnd = parent;
    tool.uId = reinterpret_cast<UINT_PTR>(handle());
    GetWindowRect(handle(), &tool.rect);
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&tool.rect), 2);
    tool.lpszText = const_cast<wchar_t*>(L"");
    SendMessageW(m_tip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));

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
        throw std::out_of_range(message(MessageId::DateOutsidePicker));
    SYSTEMTIME time = systemTime(date);
    SendMessageW(handle(), DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&time));
    // Some pickers narrow the range on their own (Wine's calendar begins on 1752-09-14) and
    // ignore a date before it without saying so.
    if (this->date() != date)
        throw std::out_of_range(message(MessageId::DateRefusedByPicker));
    fitDate();
}

std::wstring TDateTimePicker::textIn(const std::wstring& format, DWORD flags) const
{
    SYSTEMTIME time{};
    SendMessageW(handle(), DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&time));
    wchar_t text[128] = {};
    if (GetDateFormatEx(LOCALE_NAME_USER_DEFAULT, flags, &time,
                        format.empty() ? nullptr : format.c_str(), text, 128, nullptr) <= 0)
        return {};
    return text;
}

std::wstring TDateTimePicker::shownText() const
{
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
    return m_ownFace ? roomWithoutButton() : roomBesideButton();
}

int TDateTimePicker::roomWithoutButton() const
{
    RECT client{};
    GetClientRect(handle(), &client);
    return client.right - client.left - 2 * textInset;
}

int TDateTimePicker::roomBesideButton() const
{
    // The drop-down button takes the right of the client area, as wide as a scroll bar.
    return roomWithoutButton() - GetSystemMetrics(SM_CXVSCROLL);
}

bool TDateTimePicker::fitsBesideButton(const std::wstring& format) const
{
    // The picker may lay out each number at its widest (Wine's keeps two digits' room for a day
    // written with one), so the date must fit written that way.
    const std::u16string widest =
        twoDigitNumberFormat(std::u16string(format.begin(), format.end()));
    return textWidth(textIn(std::wstring(widest.begin(), widest.end()))) <= roomBesideButton();
}

void TDateTimePicker::fitDate()
{
    const std::wstring full = textIn(L"", DATE_LONGDATE);
    TTTOOLINFOW tool{};
    tool.cbSize = sizeof tool;
    tool.hwnd = GetParent(handle());
    tool.uId = reinterpret_cast<UINT_PTR>(handle());
    tool.lpszText = const_cast<wchar_t*>(full.c_str());
    SendMessageW(m_tip, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&tool));

    if (m_formats.empty())
        return;
    for (const std::wstring& format : m_formats)
        if (fitsBesideButton(format))
            return useFormat(format, false);
    if (IsWindowEnabled(handle())) // it needs its button
        return useFormat(m_formats.back(), false);
    const int room = roomWithoutButton();
    for (const std::wstring& format : m_formats)
        if (textWidth(textIn(format)) <= room)
            return useFormat(format, true);
    useFormat(m_formats.back(), true);
}

void TDateTimePicker::useFormat(const std::wstring& format, bool ownFace)
{
    if (format != m_format) {
        m_format = format;
        SendMessageW(handle(), DTM_SETFORMATW, 0, reinterpret_cast<LPARAM>(m_format.c_str()));
    }
    if (ownFace != m_ownFace) {
        m_ownFace = ownFace;
        paintOwnFace(ownFace);
    }
}

void TDateTimePicker::paint(HDC dc) const
{
    // As the disabled picker looks, less its button.
    RECT client{};
    GetClientRect(handle(), &client);
    FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
    const HGDIOBJ old =
        SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(handle(), WM_GETFONT, 0, 0)));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
    const std::wstring text = shownText();
    RECT room = client;
    InflateRect(&room, -textInset, 0);
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &room,
              DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    SelectObject(dc, old);
}
