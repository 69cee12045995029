/*
 * Makes a check box that toggles itself; its state is kept in the native control, which is asked
 * or told by message.
 */
#include "TCheckBox.h"

TCheckBox::TCheckBox(const ControlDescription& description, HWND parent, HFONT font)
    : Control(description, parent, font, L"BUTTON", BS_AUTOCHECKBOX)
{
    setChecked(description.checked);
}

bool TCheckBox::checked() const
{
    return SendMessageW(handle(), BM_GETCHECK, 0, 0) == BST_CHECKED;
}

void TCheckBox::setChecked(bool checked)
{
    SendMessageW(handle(), BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
}
