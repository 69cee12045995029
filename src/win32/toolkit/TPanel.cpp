/*
 * Makes a container window of a class of its own that paints a button-face background and a
 * two-ring bevel chosen by its description.
 */
#include "TPanel.h"

namespace {

UINT edgeOf(Bevel outer, Bevel inner)
{
    // Lowered outside with Raised inside gives BDR_SUNKENOUTER | BDR_RAISEDINNER; a bevel that is
    // neither adds no flag.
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
    paintOwnFace();
    routeChildren();
}

const wchar_t* TPanel::windowClass()
{
    // Registered once, by the first panel, since registering the same class name again would fail;
    // later panels reuse the atom.
    static const ATOM atom = [] {
        WNDCLASSEXW wc{};
        wc.cbSize = sizeof wc;
        wc.lpfnWndProc = DefWindowProcW;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        wc.lpszClassName = L"TPanel";
        return RegisterClassExW(&wc);
    }();
    return MAKEINTATOM(atom);
}

void TPanel::paint(HDC dc) const
{
    RECT r;
    GetClientRect(handle(), &r);
    FillRect(dc, &r, GetSysColorBrush(COLOR_BTNFACE));
    DrawEdge(dc, &r, edgeOf(description().bevelOuter, description().bevelInner), BF_RECT);
}
