#pragma once

#include "HostProcess.h"
#include "KeySource.h"

#include <QWidget>
#include <string>

// Attaches the key chosen at start. A key driver is served by a key host (HostedKey), which
// loads it once the window shows and reports then what keeps it from working. Before that, the
// host program and a driver installed beside the program must pass the ownership check
// (TrustedPath.h): one that does not leaves no key attached, and the fault says why.
// `host` is the key host program.
OpenedKey attachKey(const KeySource& source,
                    const std::filesystem::path& host = HostProcess::installedPath());

// Reports a key that cannot be used, once, on the standard error and in a message box under
// the window's title, before the window opens. Nothing when `fault` is empty.
void reportKeyFault(const std::string& fault, const QWidget& window);
