/*
 * Makes a push button and turns the BN_CLICKED code that its command method receives into a call
 * of the bound click handler, if any.
 */
#include "TButton.h"

TButton::TButton(const ControlDescription& description, HWND parent, HFONT font)
    : Control(description, parent, font, L"BUTTON", BS_PUSHBUTTON)
{
}

void TButton::bind(FormEvent event, Handler handler)
{
    if (event != FormEvent::Click)
        return Control::bind(event, std::move(handler));
    m_onClick = std::move(handler);
}

void TButton::click()
{
    if (m_onClick)
        m_onClick();
}

void TButton::command(WORD code)
{
    if (code == BN_CLICKED)
        click();
}
