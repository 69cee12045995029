#pragma once

#include <QPalette>

// The light Windows system colours that forms are laid out for: black text on a light grey
// button face, white fields, grey text for what is disabled. Every role of every group is set,
// so nothing of the desktop's own theme shows through.
QPalette windowsPalette();
