#pragma once

#include <filesystem>
#include <string>

// Where a key driver's path leads, by the platform's own rules: one file for the loader, or
// what stands there instead. Each platform finds it in a file of its own (DriverFilePosix.cpp,
// DriverFileWin32.cpp); the window and the key host both go through it, so a driver is always
// the same file whoever loads it.
struct DriverFile
{
    enum class Kind
    {
        File,        // a file: `path` is what the loader is handed
        NoFullPath,  // the path cannot be made full: `detail` is the system's reason
        Missing,     // nothing at the path
        Unreachable, // the system cannot tell what is there: `detail` is its reason
        Device,      // the path names a device: `detail` is its name
        NotAFile,    // a folder, a pipe or another thing that is not a file
    };

    Kind kind = Kind::Missing;
    // The full path, as messages name it: the path as written when it was given in full, else
    // completed against the working folder. A device is named as it was given.
    std::filesystem::path path;
    std::string detail;
};

DriverFile findDriverFile(const std::filesystem::path& given);
