#pragma once

#include "KeyMemory.h"
#include "KeySource.h"

#include <memory>

// Opens the key chosen at start. A key driver that cannot be used is reported once, on the
// standard error and in a message box that names its path and the reason, before the window
// opens; the program then runs as with no key attached. Needs the application object.
std::unique_ptr<KeyMemory> attachKey(const KeySource& source);
