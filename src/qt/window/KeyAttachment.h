#pragma once

#include <QWidget>
#include <string>

// Reports a key driver that cannot be used, once, on the standard error and in a message box
// under the window's title that names its path and the reason, before the window opens; the
// program then runs as with no key attached. Nothing when `fault` is empty.
void reportKeyFault(const std::string& fault, const QWidget& window);
