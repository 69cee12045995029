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

// The room in a picker whose client area is `clientWidth` pixels wide. The drop-down button
// takes the right of the client area, as wide as a scroll bar.
DateFieldRoom roomInClient(int clientWidth)
{
    const int withoutButton = clientWidth - 2 * textInset;
    return {withoutButton - GetSystemMetrics(SM_CXVSCROLL), withoutButton};
}

std::wstring wide(std::u16string_view text)
{
    return std::wstring(text.begin(), text.end());
}

// `time` in the user's `format`; an empty format stands for the short or long date format that
// `flags` names.
std::wstring dateText(const SYSTEMTIME& time, const std::wstring& format, DWORD flags = 0)
{
    wchar_t text[128] = {};
    if (GetDateFormatEx(LOCALE_NAME_USER_DEFAULT, flags, &time,
                        format.empty() ? nullptr : format.c_str(), text, 128, nullptr) <= 0)
        return {};
    return text;
}

int textWidth(HDC dc, HFONT font, const std::wstring& text)
{
    const HGDIOBJ old = SelectObject(dc, font);
    SIZE size{};
    GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
    SelectObject(dc, old);
    return size.cx;
}

// The format of `shortFormat`'s narrowed ones that a picker writes `time` in, measured in `font`.
FittedDateFormat fittedFormat(std::u16string_view shortFormat, const SYSTEMTIME& time,
                              DateFieldRoom room, bool enabled, HDC dc, HFONT font)
{
    // Beside its button the picker may lay out each number at its widest.
    return fitDateFormat(shortFormat, {room, enabled, true}, [&](std::u16string_view format) {
        return textWidth(dc, font, dateText(time, wide(format)));
    });
}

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
    m_shortFormat = userShortDateFormat().format;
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

SYSTEMTIME TDateTimePicker::shownTime() const
{
    SYSTEMTIME time{};
    SendMessageW(handle(), DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&time));
    return time;
}

std::wstring TDateTimePicker::shownText() const
{
    return dateText(shownTime(), m_format);
}

int TDateTimePicker::textRoom() const
{
    const DateFieldRoom room = textRooms();
    return m_ownFace ? room.withoutButton : room.besideButton;
}

DateFieldRoom TDateTimePicker::textRooms() const
{
    RECT client{};
    GetClientRect(handle(), &client);
    return roomInClient(client.right - client.left);
}

DateFieldRoom TDateTimePicker::textRooms(const ControlDescription& description)
{
    // The picker always has a client edge.
    return roomInClient(description.bounds.width - 2 * GetSystemMetrics(SM_CXEDGE));
}

std::wstring TDateTimePicker::shownText(year_month_day date, const ControlDescription& description,
                                        HFONT font)
{
    const SYSTEMTIME time = systemTime(date);
    const std::u16string shortFormat = userShortDateFormat().format;
    if (shortFormat.empty())
        return dateText(time, {});
    HDC dc = CreateCompatibleDC(nullptr);
    const FittedDateFormat fitted =
        fittedFormat(shortFormat, time, textRooms(description), description.enabled, dc, font);
    DeleteDC(dc);
    return dateText(time, wide(fitted.format));
}

void TDateTimePicker::fitDate()
{
    const SYSTEMTIME time = shownTime();
    const std::wstring full = dateText(time, {}, DATE_LONGDATE);
    TTTOOLINFOW tool{};
    tool.cbSize = sizeof tool;
    tool.hwnd = GetParent(handle());
    tool.uId = reinterpret_cast<UINT_PTR>(handle());
    tool.lpszText = const_cast<wchar_t*>(full.c_str());
    SendMessageW(m_tip, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&tool));

    // Without a format of the user's, the picker keeps its own short date format.
    if (m_shortFormat.empty())
        return;
    HDC dc = GetDC(handle());
    const FittedDateFormat fitted =
        fittedFormat(m_shortFormat, time, textRooms(), IsWindowEnabled(handle()) != FALSE, dc,
                     reinterpret_cast<HFONT>(SendMessageW(handle(), WM_GETFONT, 0, 0)));
    ReleaseDC(handle(), dc);
    useFormat(wide(fitted.format), !fitted.dropDownButton);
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
