#pragma once

#include "Control.h"

// A plain container with an outer and an inner one-pixel bevel.
class TPanel : public Control
{
public:
    TPanel(const ControlDescription& description, HWND parent, HFONT font);

private:
    static LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    static const wchar_t* windowClass();
    void paint(HDC dc) const;
};
