#include "TEdit.h"

#include "WindowText.h"

namespace {

DWORD styleOf(const ControlDescription& description)
{
    DWORD style = ES_AUTOHSCROLL;
    if (description.readOnly)
        style |= ES_READONLY;
    if (description.flat)
        style |= WS_BORDER;
    return style;
}

} // namespace

TEdit::TEdit(const ControlDescription& description, HWND parent, HFONT font)
    : Control(description, parent, font, L"EDIT", styleOf(description),
              description.flat ? 0 : WS_EX_CLIENTEDGE)
{
    // Limit 0 lifts the default limit of 32767 characters.
    SendMessageW(handle(), EM_SETLIMITTEXT, description.maxLength, 0);
}

std::wstring TEdit::text() const
{
    return windowText(handle());
}

void TEdit::setText(std::wstring_view text)
{
    const std::wstring shown(text.substr(0, text.find(L'\0')));
    if (shown != this->text())
        SetWindowTextW(handle(), shown.c_str());
}

HBRUSH TEdit::colours(HDC dc) const
{
    // A read-only field asks for the colours of static text; it keeps the window colour of an
    // editable one.
    SetTextColor(dc, textColour());
    SetBkColor(dc, GetSysColor(COLOR_WINDOW));
    return GetSysColorBrush(COLOR_WINDOW);
}
