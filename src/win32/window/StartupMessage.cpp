/*
 * Converts the text to UTF-16 for an ownerless box; MessageBoxW returns 0 on failure.
 */
#include "StartupMessage.h"

#include "Unit1Form.h"
#include "Utf8Win32.h"

bool showStartupMessage(std::string_view utf8Text, UINT icon)
{
    return MessageBoxW(nullptr, fromUtf8(utf8Text).c_str(), Unit1Form.caption, MB_OK | icon) != 0;
}
