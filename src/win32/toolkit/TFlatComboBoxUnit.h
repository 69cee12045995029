#pragma once

#include "TComboBox.h"

// A combo box drawn flat: a one-pixel border in its border colour around its edit field, on its
// own background colour, and a flat arrow cell.
class TFlatComboBox : public TComboBox
{
public:
    TFlatComboBox(const ControlDescription& description, HWND parent, HFONT font);
    ~TFlatComboBox() override;

protected:
    HBRUSH colours(HDC dc) const override;
    void paint(HDC dc) const override;

private:
    COLORREF m_background;
    COLORREF m_border;
    HBRUSH m_backgroundBrush;
};
