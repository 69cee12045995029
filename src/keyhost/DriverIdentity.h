#pragma once

#include "FileIdentity.h"

#include <filesystem>

// The key driver file the window checked, as it tells its key host to load it: the host loads
// `path` and then compares the file it loaded with `device` and `inode`, so that a file put in
// its place after the check is refused. Where the platform gives no such numbers (Windows),
// both are 0 and the host compares nothing.
using DriverIdentity = FileIdentity;

// The driver at `given` as it stands now: its path made absolute and its links resolved, and
// the numbers of the file there. A path that leads to no file is only made absolute and
// lexically normal, with both numbers 0, which no file loaded matches.
DriverIdentity identifyDriver(const std::filesystem::path& given);
