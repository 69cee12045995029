#pragma once

#include <cstdint>
#include <filesystem>

// The key driver file the window checked, as it tells its key host to load it: the host loads
// `path` and then compares the file it loaded with `device` and `inode`, so that a file put in
// its place after the check is refused. Where the platform gives no such numbers (Windows),
// both are 0 and the host compares nothing.
struct DriverIdentity
{
    std::filesystem::path path; // absolute and resolved; messages name the driver by it
    std::uint64_t device = 0;
    std::uint64_t inode = 0;

    bool operator==(const DriverIdentity&) const = default;
};

// The driver at `given` as it stands now: its path made absolute and its links resolved, and
// the numbers of the file there. A path that leads to no file is only made absolute and
// lexically normal, with both numbers 0, which no file loaded matches.
DriverIdentity identifyDriver(const std::filesystem::path& given);
