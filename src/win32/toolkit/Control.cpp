#include "Control.h"

#include "AsciiText.h"
#include "TApplication.h"

#include <stdexcept>
#include <string>

namespace {

// A window property rather than the window's user data, which the standard controls' users
// (and the subclasses of the common controls) may take for themselves.
constexpr const wchar_t* controlProperty = L"Tesmarin.Control";

LRESULT CALLBACK containerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                               DWORD_PTR)
{
    if (auto result =
            TApplication::guard(window, [&] { return Control::route(message, wParam, lParam); }))
        return *result;
    return DefSubclassProc(window, message, wParam, lParam);
}

} // namespace

Control::Control(const ControlDescription& description, HWND parent, HFONT font,
                 const wchar_t* windowClass, DWORD style, DWORD exStyle, int createdHeight)
    : m_description(description)
{
    style |= WS_CHILD;
    if (description.visible)
        style |= WS_VISIBLE;
    if (!description.enabled)
        style |= WS_DISABLED;
    if (description.tabStop)
        style |= WS_TABSTOP;
    const Bounds& b = description.bounds;
    m_handle = CreateWindowExW(exStyle, windowClass, description.caption, style, b.left, b.top,
                               b.width, createdHeight != 0 ? createdHeight : b.height, parent,
                               nullptr, GetModuleHandleW(nullptr), nullptr);
    if (m_handle == nullptr)
        throw std::runtime_error("cannot create the control " + asciiText(description.name));
    SetPropW(m_handle, controlProperty, this);
    SendMessageW(m_handle, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
}

Control::~Control()
{
    if (IsWindow(m_handle)) {
        RemoveWindowSubclass(m_handle, ownFaceProc, 0);
        RemovePropW(m_handle, controlProperty);
    }
}

bool Control::visible() const
{
    return (GetWindowLongW(m_handle, GWL_STYLE) & WS_VISIBLE) != 0;
}

void Control::setVisible(bool visible)
{
    ShowWindow(m_handle, visible ? SW_SHOW : SW_HIDE);
}

void Control::bind(FormEvent, Handler)
{
    throw std::invalid_argument("the control " + asciiText(m_description.name) +
                                " raises no such event");
}

Control* Control::from(HWND window)
{
    return window != nullptr ? static_cast<Control*>(GetPropW(window, controlProperty)) : nullptr;
}

std::optional<LRESULT> Control::route(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_COMMAND:
        if (Control* control = from(reinterpret_cast<HWND>(lParam))) {
            control->command(HIWORD(wParam));
            return 0;
        }
        return std::nullopt;
    case WM_NOTIFY: {
        const auto& header = *reinterpret_cast<const NMHDR*>(lParam);
        if (Control* control = from(header.hwndFrom))
            return control->notify(header);
        return std::nullopt;
    }
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORLISTBOX: {
        // A combo box passes on the messages of its edit field and its list.
        const auto window = reinterpret_cast<HWND>(lParam);
        Control* control = from(window);
        if (control == nullptr)
            control = from(GetParent(window));
        if (control == nullptr)
            return std::nullopt;
        return reinterpret_cast<LRESULT>(control->colours(reinterpret_cast<HDC>(wParam)));
    }
    default:
        return std::nullopt;
    }
}

void Control::routeChildren()
{
    SetWindowSubclass(m_handle, containerProc, 0, 0);
}

void Control::paintOwnFace(bool own)
{
    if (own)
        SetWindowSubclass(m_handle, ownFaceProc, 0, reinterpret_cast<DWORD_PTR>(this));
    else
        RemoveWindowSubclass(m_handle, ownFaceProc, 0);
    InvalidateRect(m_handle, nullptr, TRUE);
}

LRESULT CALLBACK Control::ownFaceProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                                      UINT_PTR, DWORD_PTR self)
{
    switch (message) {
    case WM_ERASEBKGND:
        return 1;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(window, &ps);
        reinterpret_cast<const Control*>(self)->paint(dc);
        EndPaint(window, &ps);
        return 0;
    }
    default:
        return DefSubclassProc(window, message, wParam, lParam);
    }
}

HBRUSH Control::colours(HDC dc) const
{
    SetTextColor(dc, textColour());
    SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
    return GetSysColorBrush(COLOR_BTNFACE);
}

COLORREF Control::textColour() const
{
    return m_description.textColour.value_or(GetSysColor(COLOR_WINDOWTEXT));
}
