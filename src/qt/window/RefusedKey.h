#pragma once

#include "HostFault.h"

#include <QWidget>

// Reports a driver refused at start, once, on the standard error and in a message box under the
// window's title, before the window opens.
void reportRefusedKey(const HostFault& refusal, const QWidget& window);
