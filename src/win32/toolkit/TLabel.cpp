/*
 * Makes a static control whose caption keeps its ampersands and stays unwrapped.
 */
#include "TLabel.h"

TLabel::TLabel(const ControlDescription& description, HWND parent, HFONT font)
    : Control(description, parent, font, L"STATIC", SS_LEFTNOWORDWRAP | SS_NOPREFIX)
{
}
