#pragma once

#include "HostProcess.h"
#include "KeyMemory.h"
#include "KeySource.h"

#include <memory>

// Attaches the key chosen at start. A key driver is served by a key host (HostedKey), which
// loads it once the window shows and reports then what keeps it from working. Before that, the
// host program and a driver installed beside the program must pass the ownership check
// (TrustedPath.h): one that does not is reported once, on the standard error and in a message
// box, and the program runs as with no key attached. Needs the application object.
// `host` is the key host program.
std::unique_ptr<KeyMemory>
attachKey(const KeySource& source,
          const std::filesystem::path& host = HostProcess::installedPath());
