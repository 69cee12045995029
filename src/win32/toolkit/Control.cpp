/*
 * Creates a control's window, records it in a process-wide map from window to object, and uses
 * that map to bring messages sent to a parent back to the control they came from. A container
 * calls route(), which finds the sender and calls its command(), notify() or colours(). A control
 * that routes children or paints its own face also gets windowProc() in front of its class's
 * procedure, which handles those cases and passes the rest on. The map must hold the control
 * whenever windowProc() runs.
 */
#include "Control.h"

#include "AsciiText.h"
#include "ErrorGuard.h"
#include "Message.h"

#include <stdexcept>
#include <string>
#include <unordered_map>

namespace {

// Which control each window is. Kept in the process rather than in window properties or
// common-control subclasses: under Wine each property lookup is a round trip to the Wine
// server, and a control is looked up for every colour it paints and every message it routes.
// Every window here belongs to the one thread that runs the forms.
std::unordered_map<HWND, Control*>& controls()
{
    static std::unordered_map<HWND, Control*> registry;
    return registry;
}

} // namespace

// The window is registered only after it is created, so from() finds nothing for messages sent
// during CreateWindowExW. The description is kept by reference and must outlive the control.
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
        throw std::runtime_error(
            message(MessageId::ControlNotCreated, {asciiText(description.name)}));
    controls()[m_handle] = this;
    SendMessageW(m_handle, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
}

Control::~Control()
{
    controls().erase(m_handle);
    // The window may already be destroyed. If it still lives, the class's procedure goes back,
    // since windowProc() would look up an entry that is now erased.
    if (m_classProc != nullptr && IsWindow(m_handle))
        SetWindowLongPtrW(m_handle, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_classProc));
}

bool Control::visible() const
{
    // Reads the window's own style bit, so a control shown inside a hidden parent still counts as
    // visible.
    return (GetWindowLongW(m_handle, GWL_STYLE) & WS_VISIBLE) != 0;
}

void Control::setVisible(bool visible)
{
    ShowWindow(m_handle, visible ? SW_SHOW : SW_HIDE);
}

void Control::bind(FormEvent, Handler)
{
    throw std::invalid_argument(message(MessageId::EventMissing, {asciiText(m_description.name)}));
}

Control* Control::from(HWND window)
{
    const auto found = controls().find(window);
    return found != controls().end() ? found->second : nullptr;
}

std::optional<LRESULT> Control::route(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_COMMAND:
        // A command from a menu or accelerator has a zero lParam, finds no control and is left to
        // the container.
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
    m_routesChildren = true;
    takeMessages();
}

void Control::paintOwnFace(bool own)
{
    m_paintsOwnFace = own;
    takeMessages();
    InvalidateRect(m_handle, nullptr, TRUE);
}

void Control::takeMessages()
{
    // Only the first call swaps procedures: a second would save windowProc() as the class's own,
    // and passing a message on would recurse without end.
    if (m_classProc == nullptr)
        m_classProc = reinterpret_cast<WNDPROC>(
            SetWindowLongPtrW(m_handle, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(windowProc)));
}

LRESULT CALLBACK Control::windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    const Control& self = *from(window);
    if (self.m_paintsOwnFace && message == WM_ERASEBKGND)
        return 1;
    if (self.m_paintsOwnFace && message == WM_PAINT) {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(window, &ps);
        // Guarded between BeginPaint and EndPaint, so that EndPaint still runs when paint()
        // throws.
        guard(window, [&] { self.paint(dc); });
        EndPaint(window, &ps);
        return 0;
    }
    if (self.m_routesChildren) {
        // After an error guard() returns an empty optional, so the message goes on to the class's
        // procedure as if unrouted.
        if (auto result = guard(window, [&] { return route(message, wParam, lParam); }))
            return *result;
    }
    return CallWindowProcW(self.m_classProc, window, message, wParam, lParam);
}

HBRUSH Control::colours(HDC dc) const
{
    SetTextColor(dc, textColour());
    SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
    // The same colour as behind the text, so no box shows around it. The system owns this brush;
    // callers must not delete it.
    return GetSysColorBrush(COLOR_BTNFACE);
}

COLORREF Control::textColour() const
{
    return m_description.textColour.value_or(GetSysColor(COLOR_WINDOWTEXT));
}
