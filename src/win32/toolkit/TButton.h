#pragma once

#include "Control.h"

// A push button; never the window's default button.
class TButton : public Control
{
public:
    TButton(const ControlDescription& description, HWND parent, HFONT font);

    void bind(FormEvent event, Handler handler) override;
    void click();

protected:
    void command(WORD code) override;

private:
    Handler m_onClick;
};
