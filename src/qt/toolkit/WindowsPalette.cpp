#include "WindowsPalette.h"

namespace {

// The Windows system colours by their names there.
const QColor buttonFace(240, 240, 240);      // COLOR_BTNFACE
const QColor buttonHighlight(255, 255, 255); // COLOR_BTNHIGHLIGHT
const QColor light3d(227, 227, 227);         // COLOR_3DLIGHT
const QColor buttonShadow(160, 160, 160);    // COLOR_BTNSHADOW
const QColor darkShadow3d(105, 105, 105);    // COLOR_3DDKSHADOW
const QColor window(255, 255, 255);          // COLOR_WINDOW
const QColor windowText(0, 0, 0);            // COLOR_WINDOWTEXT
const QColor highlight(0, 120, 215);         // COLOR_HIGHLIGHT
const QColor highlightText(255, 255, 255);   // COLOR_HIGHLIGHTTEXT
const QColor hotLight(0, 102, 204);          // COLOR_HOTLIGHT
const QColor infoBackground(255, 255, 225);  // COLOR_INFOBK
const QColor infoText(0, 0, 0);              // COLOR_INFOTEXT

// Windows greys disabled text with COLOR_GRAYTEXT, (109, 109, 109), which on a shaded group
// face falls just short of a 4.5:1 contrast. Disabled fields here still show the key's record,
// so they take a grey a shade darker, which keeps that contrast on every face of the window.
const QColor grayText(102, 102, 102);

} // namespace

QPalette windowsPalette()
{
    QPalette palette;
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        const bool enabled = group != QPalette::Disabled;
        const QColor text = enabled ? windowText : grayText;
        palette.setColor(group, QPalette::Window, buttonFace);
        palette.setColor(group, QPalette::WindowText, text);
        palette.setColor(group, QPalette::Button, buttonFace);
        palette.setColor(group, QPalette::ButtonText, text);
        palette.setColor(group, QPalette::Light, buttonHighlight);
        palette.setColor(group, QPalette::Midlight, light3d);
        palette.setColor(group, QPalette::Mid, buttonShadow);
        palette.setColor(group, QPalette::Dark, buttonShadow);
        palette.setColor(group, QPalette::Shadow, darkShadow3d);
        // A disabled field is drawn on the button face, as Windows draws a disabled edit.
        palette.setColor(group, QPalette::Base, enabled ? window : buttonFace);
        palette.setColor(group, QPalette::AlternateBase, buttonFace);
        palette.setColor(group, QPalette::Text, text);
        palette.setColor(group, QPalette::PlaceholderText, grayText);
        palette.setColor(group, QPalette::BrightText, buttonHighlight);
        palette.setColor(group, QPalette::Highlight, enabled ? highlight : buttonFace);
        palette.setColor(group, QPalette::HighlightedText, enabled ? highlightText : grayText);
        palette.setColor(group, QPalette::Link, hotLight);
        palette.setColor(group, QPalette::LinkVisited, hotLight);
        palette.setColor(group, QPalette::ToolTipBase, infoBackground);
        palette.setColor(group, QPalette::ToolTipText, infoText);
    }
    return palette;
}
