#pragma once

#include "ImageBytes.h"
#include "TemporaryDirectory.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

// Reads of a virtual key against one image each: the images, the cases and what a read must
// leave, as far as every platform answers them alike. Each platform's tests read in their own
// way and add the cases only that platform has.

constexpr std::int32_t kInt32Max = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kInt32Min = std::numeric_limits<std::int32_t>::min();

// What one read left: the whole buffer, and whether the key said it delivered every byte.
struct Delivery
{
    std::string buffer;
    bool complete = false;
};

// --- Images ---------------------------------------------------------------------------

// What a case reads from.
struct Image
{
    std::filesystem::path path;
    std::string skipReason; // non-empty: this machine cannot provide the image
    // Whatever must stay open while the image is read, such as a handle that holds the file.
    std::vector<std::shared_ptr<void>> held;
};

using MakeImage = std::function<Image(const std::filesystem::path& directory)>;

// An image of `size` bytes, named `name` in the case's directory.
inline MakeImage imageOf(std::size_t size, std::filesystem::path name = "key.bin")
{
    return [size, name = std::move(name)](const std::filesystem::path& directory) {
        const std::filesystem::path path = directory / name;
        writeFile(path, imageBytes(0, size));
        return Image{path, {}, {}};
    };
}

// A path taken as it is, with nothing made for it.
inline MakeImage pathOnly(std::filesystem::path path)
{
    return [path = std::move(path)](const std::filesystem::path&) { return Image{path, {}, {}}; };
}

// A name in the case's directory, with nothing made for it.
inline MakeImage inDirectory(std::filesystem::path name)
{
    return [name = std::move(name)](const std::filesystem::path& directory) {
        return Image{directory / name, {}, {}};
    };
}

inline MakeImage directoryImage()
{
    return [](const std::filesystem::path& directory) {
        const std::filesystem::path path = directory / "key.d";
        std::filesystem::create_directory(path);
        return Image{path, {}, {}};
    };
}

// --- Cases ----------------------------------------------------------------------------

struct ReadCase
{
    const char* name;
    MakeImage image;
    std::int32_t address;
    std::int32_t count;
    std::size_t bufferSize;
    // The image bytes that must land at the start of the buffer.
    std::int64_t deliveredFrom;
    std::size_t deliveredCount;
};

// Names the case in test output instead of dumping its bytes.
inline void PrintTo(const ReadCase& c, std::ostream* os)
{
    *os << c.name;
}

// Makes the case's image in a fresh directory before each test, or skips the test when this
// machine cannot provide it. The image is let go before its directory is removed.
class VirtualKeyRead : public ::testing::TestWithParam<ReadCase>
{
protected:
    void SetUp() override
    {
        image_ = GetParam().image(directory_.path());
        if (!image_.skipReason.empty())
            GTEST_SKIP() << image_.skipReason;
    }

    TemporaryDirectory directory_;
    Image image_;
};

// What a read of the case must leave: exactly the image bytes that exist in the range, the
// rest of the buffer and the sentinel untouched.
inline void expectDelivered(const ReadCase& c, const Delivery& delivery)
{
    EXPECT_EQ(delivery.buffer,
              expectedBuffer(imageBytes(c.deliveredFrom, c.deliveredCount), c.bufferSize));
    // Complete only when the image held every byte asked for; asking for none is no read.
    EXPECT_EQ(delivery.complete, c.count > 0 && c.deliveredCount == std::size_t(c.count));
}

// The cases every platform answers alike.
inline const ReadCase kReadCasesEverywhere[] = {
    // Images that exist.
    {"WholeImage", imageOf(64), 0, 64, 64, 0, 64},
    {"InsideImage", imageOf(64), 10, 20, 20, 10, 20},
    {"LastByte", imageOf(64), 63, 1, 1, 63, 1},
    {"ImageEndsInsideRange", imageOf(16), 8, 16, 16, 8, 8},
    {"RangeStartsAtEnd", imageOf(16), 16, 4, 4, 0, 0},
    {"RangeStartsPastEnd", imageOf(16), 1000, 4, 4, 0, 0},
    {"EmptyImage", imageOf(0), 0, 8, 8, 0, 0},
    // Nothing readable at the path.
    {"EmptyPath", pathOnly(""), 0, 8, 8, 0, 0},
    {"MissingFile", inDirectory("absent.bin"), 0, 8, 8, 0, 0},
    {"Directory", directoryImage(), 0, 8, 8, 0, 0},
    // Arguments outside what a key can answer.
    {"NegativeAddress", imageOf(16), -1, 8, 8, 0, 0},
    {"MostNegativeAddress", imageOf(16), kInt32Min, 8, 8, 0, 0},
    {"NegativeCount", imageOf(16), 0, -1, 8, 0, 0},
    {"MostNegativeCount", imageOf(16), 0, kInt32Min, 8, 0, 0},
    {"ZeroCount", imageOf(16), 0, 0, 8, 0, 0},
    // The buffer is only as large as the image; the image bounds the read, not count.
    {"HugeCountSmallImage", imageOf(16), 0, kInt32Max, 16, 0, 16},
    {"HugeCountFromOffset", imageOf(16), 4, kInt32Max, 12, 4, 12},
    // address + count does not fit in int32.
    {"EndPastInt32SmallImage", imageOf(16), kInt32Max - 3, 16, 16, 0, 0},
};
