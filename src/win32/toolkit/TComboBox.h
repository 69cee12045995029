#pragma once

#include "Control.h"

#include <string>
#include <string_view>

// A drop-down combo box with an edit field: shows any text, also one that is no item of its
// list. Its change event is raised when its text or selection changes, whether the operator or
// the program changed it, but not for a text it already shows.
class TComboBox : public Control
{
public:
    TComboBox(const ControlDescription& description, HWND parent, HFONT font);

    void bind(FormEvent event, Handler handler) override;

    std::wstring text() const;
    // Shows `text` up to its first NUL and selects the item that reads exactly the same, or
    // none; then raises the change event.
    void setText(std::wstring_view text);

    // The selected item's position, -1 for none.
    int itemIndex() const;
    // Selects an item without raising the change event.
    void setItemIndex(int index);

protected:
    void command(WORD code) override;

private:
    Handler m_onChange;
    bool m_settingText = false;
};
