#pragma once

#include <cstdint>

// Whether the code at `address` in this process was mapped from the file with `device` and
// `inode`: the key host's check that the driver it loaded by path is the file the window
// checked, and not one put in its place since. Each platform answers in a file of its own
// (LoadedFilePosix.cpp, LoadedFileWin32.cpp).
bool loadedFrom(const void* address, std::uint64_t device, std::uint64_t inode);
