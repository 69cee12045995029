#pragma once

#include "Control.h"

#include <string>
#include <string_view>

// A one-line edit field; a flat one has a one-pixel border instead of the sunken 3-D edge.
class TEdit : public Control
{
public:
    TEdit(const ControlDescription& description, HWND parent, HFONT font);

    std::wstring text() const;
    // Shows `text` up to its first NUL; a text the field already shows changes nothing.
    void setText(std::wstring_view text);

protected:
    HBRUSH colours(HDC dc) const override;
};
