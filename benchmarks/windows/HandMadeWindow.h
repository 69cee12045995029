#pragma once

#include <windows.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Makes the upgrader's window by hand, hidden, with all its controls. */
HWND createHandMadeWindow(void);
/* Destroys it, and the font its controls share. */
void destroyHandMadeWindow(HWND window);

#ifdef __cplusplus
}
#endif
