#include "TGroupBox.h"

#include "WindowText.h"

#include <string>

TGroupBox::TGroupBox(const ControlDescription& description, HWND parent, HFONT font)
    : Control(description, parent, font, L"BUTTON", BS_GROUPBOX | WS_CLIPCHILDREN,
              WS_EX_CONTROLPARENT)
{
    // The group box draws itself: the button class paints a group box's caption in the
    // theme's or the system's text colour whatever its parent asks for (under Wine even
    // without a theme), and the window's areas have red captions.
    paintOwnFace();
    routeChildren();
}

void TGroupBox::paint(HDC dc) const
{
    RECT client;
    GetClientRect(handle(), &client);
    FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));

    const auto font = reinterpret_cast<HFONT>(SendMessageW(handle(), WM_GETFONT, 0, 0));
    const HGDIOBJ oldFont = SelectObject(dc, font);
    const std::wstring caption = windowText(handle());
    SIZE extent{};
    GetTextExtentPoint32W(dc, caption.c_str(), static_cast<int>(caption.size()), &extent);

    // The frame runs through the middle of the caption's line, the caption cut into it.
    RECT frame = client;
    frame.top += extent.cy / 2;
    DrawEdge(dc, &frame, EDGE_ETCHED, BF_RECT);
    if (!caption.empty()) {
        constexpr int captionLeft = 8;
        SetTextColor(dc, IsWindowEnabled(handle()) ? textColour() : GetSysColor(COLOR_GRAYTEXT));
        SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
        RECT text{captionLeft, 0, captionLeft + extent.cx, extent.cy};
        ExtTextOutW(dc, captionLeft, 0, ETO_OPAQUE | ETO_CLIPPED, &text, caption.c_str(),
                    static_cast<UINT>(caption.size()), nullptr);
    }
    SelectObject(dc, oldFont);
}
