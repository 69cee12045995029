#pragma once

#include <cstdint>
#include <filesystem>

// Which file a path led to when it was checked: where it lies once every link is followed, and
// the device and inode that stay the file's own however its path changes afterwards. The host
// compares a driver's with the library it loaded.
struct FileIdentity
{
    std::filesystem::path path; // absolute, every link followed, no "." or ".."
    std::uint64_t device = 0;
    std::uint64_t inode = 0;

    bool operator==(const FileIdentity&) const = default;
};
