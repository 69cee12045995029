#include "TPanel.h"

#include "TApplication.h"

namespace {

UINT edgeOf(Bevel outer, Bevel inner)
{
    UINT edge = 0;
    if (outer == Bevel::Lowered)
        edge |= BDR_SUNKENOUTER;
    if (outer == Bevel::Raised)
        edge |= BDR_RAISEDOUTER;
    if (inner == Bevel::Lowered)
        edge |= BDR_SUNKENINNER;
    if (inner == Bevel::Raised)
        edge |= BDR_RAISEDINNER;
    return edge;
}

} // namespace

TPanel::TPanel(const ControlDescription& description, HWND parent, HFONT font)
    : Control(description, parent, font, windowClass(), 0, WS_EX_CONTROLPARENT)
{
}

const wchar_t* TPanel::windowClass()
{
    static const ATOM atom = [] {
        WNDCLASSEXW wc{};
        wc.cbSize = sizeof wc;
        wc.lpfnWndProc = windowProc;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        wc.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
        wc.lpszClassName = L"TPanel";
        return RegisterClassExW(&wc);
    }();
    return MAKEINTATOM(atom);
}

LRESULT CALLBACK TPanel::windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_PAINT) {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(window, &ps);
        if (const auto* panel = static_cast<const TPanel*>(from(window)))
            panel->paint(dc);
        EndPaint(window, &ps);
        return 0;
    }
    if (auto result = TApplication::guard(window, [&] { return route(message, wParam, lParam); }))
        return *result;
    return DefWindowProcW(window, message, wParam, lParam);
}

void TPanel::paint(HDC dc) const
{
    RECT r;
    GetClientRect(handle(), &r);
    DrawEdge(dc, &r, edgeOf(description().bevelOuter, description().bevelInner), BF_RECT);
}
