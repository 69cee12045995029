#pragma once

#include "Control.h"

// A framed, captioned container. The controls inside are its child windows, placed relative
// to its outer edge, and the tab order walks into it.
class TGroupBox : public Control
{
public:
    TGroupBox(const ControlDescription& description, HWND parent, HFONT font);

protected:
    void paint(HDC dc) const override;
};
