#pragma once

#include "Control.h"

// A caption naming the field created right after it. A caption wider than the label is cut
// off rather than wrapped: the captions' trailing blanks may lie beyond a label's end.
class TLabel : public Control
{
public:
    TLabel(const ControlDescription& description, HWND parent, HFONT font);
};
