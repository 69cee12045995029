#pragma once

#include "Control.h"

// A check box that the operator may tick and clear, unless it is disabled.
class TCheckBox : public Control
{
public:
    TCheckBox(const ControlDescription& description, HWND parent, HFONT font);

    bool checked() const;
    void setChecked(bool checked);
};
