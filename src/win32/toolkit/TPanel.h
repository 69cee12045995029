#pragma once

#include "Control.h"

// A plain container with an outer and an inner one-pixel bevel.
class TPanel : public Control
{
public:
    TPanel(const ControlDescription& description, HWND parent, HFONT font);

protected:
    void paint(HDC dc) const override;

private:
    static const wchar_t* windowClass();
};
