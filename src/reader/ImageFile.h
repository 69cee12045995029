#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

// Why a key image was not written.
struct ImageFileFault
{
    bool exists = false; // the file is there and was not to be replaced
    std::string reason;  // the system's words, when not `exists`
};

// Writes `bytes` to `path` so that the file appears whole or not at all: into a new file beside
// it, then renamed onto it. Without `replace`, the rename itself refuses to replace a file that
// is there, so that one written meanwhile is not lost either. The new file is removed whenever
// the image is not written.
std::optional<ImageFileFault> writeImageFile(const std::filesystem::path& path,
                                             std::string_view bytes, bool replace);
