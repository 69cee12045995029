#pragma once

#include <filesystem>

// Where a file installed with the program lives, found from the program's own location: its
// library folder (<prefix>/lib/tesmarin-upgrader/) on Linux, its own folder on Windows. Empty
// when the program's location is unknown.
std::filesystem::path installedFile(const std::filesystem::path& name);

// Where a key driver installed beside the program lives: the one a key host serves when no
// option or variable names a key.
std::filesystem::path installedDriver();
