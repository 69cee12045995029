#pragma once

#include "KeyMemory.h"

#include <cstdint>
#include <filesystem>

// A key whose data memory is a plain file: byte n of the file is key address n.
// Stands in for the hardware key on machines that have none attached.
//
// The file is opened afresh for every read, so an image replaced on disk is seen at the
// next read. Anything that is not a regular file at that path (directory, FIFO, device)
// counts as no key, and so does an empty path. On Windows so do the reserved device names
// (NUL, CON, COM1 ... in any folder, with any extension), paths in the device namespace
// ("\\.\..."), and a file that another process holds open without sharing it.
class VirtualKey : public KeyMemory
{
public:
    // Name of the environment variable that names the key image when no option does.
    static constexpr const char* environmentVariable = "TESMARIN_KEY_IMAGE";

    explicit VirtualKey(std::filesystem::path imagePath);

    const std::filesystem::path& imagePath() const noexcept { return m_imagePath; }

    // Copies the bytes of [address, address + count) that exist in the image to the start
    // of `buffer`. Buffer bytes for addresses the image does not hold, and buffer[count]
    // onwards, are left as they were. True when the image held the whole range; a missing key
    // reads like one that holds nothing.
    bool read(std::int32_t address, std::int32_t count, char* buffer) noexcept override;

private:
    std::filesystem::path m_imagePath;
};
