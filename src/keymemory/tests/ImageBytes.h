#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

// The bytes of the test images and of the buffers read from them.
//
// Buffers are pre-filled with blanks and followed by sentinel bytes, the way the window
// prepares them; neither value ever occurs in an image, so a stray write always shows.
constexpr char kBlank = 0x20;
constexpr char kSentinel = static_cast<char>(0xA5);
constexpr std::size_t kSentinelBytes = 8;

// The byte stored at key address `address` in every test image. Odd multiplier: 256
// consecutive addresses all hold different bytes, so an off-by-n read cannot pass.
inline char imageByte(std::int64_t address)
{
    auto value = static_cast<unsigned>((address * 131 + 7) & 0xFF);
    if (value == static_cast<unsigned char>(kBlank) ||
        value == static_cast<unsigned char>(kSentinel))
        value ^= 0x01;
    return static_cast<char>(value);
}

inline std::string imageBytes(std::int64_t from, std::size_t count)
{
    std::string bytes;
    for (std::size_t i = 0; i < count; ++i)
        bytes.push_back(imageByte(from + static_cast<std::int64_t>(i)));
    return bytes;
}

inline void writeFile(const std::filesystem::path& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out.flush())
        throw std::runtime_error("cannot write " + path.string());
}

inline std::string blankBuffer(std::size_t size)
{
    return std::string(size, kBlank) + std::string(kSentinelBytes, kSentinel);
}

// What the buffer must hold after a read that delivered `delivered`.
inline std::string expectedBuffer(const std::string& delivered, std::size_t size)
{
    return delivered + std::string(size - delivered.size(), kBlank) +
           std::string(kSentinelBytes, kSentinel);
}
