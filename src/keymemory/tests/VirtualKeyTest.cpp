#include "VirtualKey.h"

#include "CaseNames.h"
#include "ImageBytes.h"
#include "TemporaryDirectory.h"

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <future>
#include <gtest/gtest.h>
#include <limits>
#include <optional>
#include <ostream>
#include <string>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr std::int32_t kInt32Max = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kInt32Min = std::numeric_limits<std::int32_t>::min();
constexpr std::int64_t kTwoGiB = std::int64_t{1} << 31;

// What one read left: the whole buffer, and whether the key said it delivered every byte.
struct Delivery
{
    std::string buffer;
    bool complete = false;
};

// Reads into a fresh blank buffer of `size` bytes (plus sentinel) and returns all of it.
// A read that has not returned after a deadline is a failure; if it waits on a FIFO, a
// writer is brought in so that it can finish and the failure gets reported.
Delivery readBuffer(KeyMemory& key, const fs::path& image, std::int32_t address, std::int32_t count,
                    std::size_t size)
{
    std::string buffer = blankBuffer(size);
    bool complete = false;
    auto done =
        std::async(std::launch::async, [&] { complete = key.read(address, count, buffer.data()); });
    if (done.wait_for(2s) == std::future_status::timeout) {
        ADD_FAILURE() << "read(" << address << ", " << count << ") blocked";
        std::error_code ignored;
        while (done.wait_for(100ms) == std::future_status::timeout && fs::is_fifo(image, ignored)) {
            const int fd = ::open(image.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (fd >= 0)
                ::close(fd);
        }
        done.wait();
    }
    return {buffer, complete};
}

// --- Images ---------------------------------------------------------------------------

struct Image
{
    fs::path path;
    std::string skipReason; // non-empty: this machine cannot provide the image
};

using MakeImage = std::function<Image(const fs::path& directory)>;

MakeImage imageOf(std::size_t size)
{
    return [size](const fs::path& directory) {
        const fs::path path = directory / "key.bin";
        writeFile(path, imageBytes(0, size));
        return Image{path, {}};
    };
}

MakeImage noPath()
{
    return [](const fs::path&) { return Image{}; };
}

MakeImage missingFile()
{
    return [](const fs::path& directory) { return Image{directory / "absent.bin", {}}; };
}

MakeImage directoryImage()
{
    return [](const fs::path& directory) {
        const fs::path path = directory / "key.d";
        fs::create_directory(path);
        return Image{path, {}};
    };
}

MakeImage fifoWithoutWriter()
{
    return [](const fs::path& directory) {
        const fs::path path = directory / "key.fifo";
        if (::mkfifo(path.c_str(), 0600) != 0)
            return Image{path, "cannot create a FIFO here"};
        return Image{path, {}};
    };
}

MakeImage systemDevice(const char* device)
{
    return [device](const fs::path&) {
        std::error_code error;
        if (!fs::is_character_file(device, error))
            return Image{device, std::string(device) + " is not a character device here"};
        return Image{device, {}};
    };
}

MakeImage symlinkTo(MakeImage target)
{
    return [target](const fs::path& directory) {
        Image image = target(directory);
        const fs::path link = directory / "key.link";
        fs::create_symlink(image.path, link);
        image.path = link;
        return image;
    };
}

MakeImage unreadableImage(std::size_t size)
{
    return [size](const fs::path& directory) {
        const fs::path path = directory / "locked.bin";
        writeFile(path, imageBytes(0, size));
        fs::permissions(path, fs::perms::none);
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd >= 0) {
            ::close(fd);
            return Image{path, "this process bypasses file permissions (root or "
                               "CAP_DAC_OVERRIDE), so no file is unreadable to it"};
        }
        return Image{path, {}};
    };
}

// A sparse image just over 2 GiB whose only data is `count` bytes from address `from`.
MakeImage largeSparseImage(std::int64_t size, std::int64_t from, std::size_t count)
{
    return [=](const fs::path& directory) {
        const fs::path path = directory / "large.bin";
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (fd < 0)
            return Image{path, "cannot create the large image"};
        const std::string tail = imageBytes(from, count);
        const bool written = ::ftruncate(fd, static_cast<off_t>(size)) == 0 &&
                             ::pwrite(fd, tail.data(), tail.size(), static_cast<off_t>(from)) ==
                                 static_cast<ssize_t>(tail.size());
        ::close(fd);
        if (!written)
            return Image{path, "this file system cannot hold a sparse 2 GiB image"};
        return Image{path, {}};
    };
}

// --- Reads against one image each -----------------------------------------------------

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
void PrintTo(const ReadCase& c, std::ostream* os)
{
    *os << c.name;
}

class VirtualKeyRead : public ::testing::TestWithParam<ReadCase>
{
protected:
    TemporaryDirectory directory_;
};

TEST_P(VirtualKeyRead, DeliversExactlyTheBytesThatExist)
{
    const ReadCase& c = GetParam();
    const Image image = c.image(directory_.path());
    if (!image.skipReason.empty())
        GTEST_SKIP() << image.skipReason;

    VirtualKey virtualKey(image.path);
    KeyMemory& key = virtualKey;
    const Delivery delivery = readBuffer(key, image.path, c.address, c.count, c.bufferSize);

    EXPECT_EQ(delivery.buffer,
              expectedBuffer(imageBytes(c.deliveredFrom, c.deliveredCount), c.bufferSize));
    // Complete only when the image held every byte asked for; asking for none is no read.
    EXPECT_EQ(delivery.complete, c.count > 0 && c.deliveredCount == std::size_t(c.count));
}

const ReadCase kReadCases[] = {
    // Images that exist.
    {"WholeImage", imageOf(64), 0, 64, 64, 0, 64},
    {"InsideImage", imageOf(64), 10, 20, 20, 10, 20},
    {"LastByte", imageOf(64), 63, 1, 1, 63, 1},
    {"ImageEndsInsideRange", imageOf(16), 8, 16, 16, 8, 8},
    {"RangeStartsAtEnd", imageOf(16), 16, 4, 4, 0, 0},
    {"RangeStartsPastEnd", imageOf(16), 1000, 4, 4, 0, 0},
    {"EmptyImage", imageOf(0), 0, 8, 8, 0, 0},
    {"SymlinkToImage", symlinkTo(imageOf(32)), 4, 8, 8, 4, 8},
    // Nothing readable at the path.
    {"EmptyPath", noPath(), 0, 8, 8, 0, 0},
    {"MissingFile", missingFile(), 0, 8, 8, 0, 0},
    {"Directory", directoryImage(), 0, 8, 8, 0, 0},
    {"FifoWithoutWriter", fifoWithoutWriter(), 0, 8, 8, 0, 0},
    {"DevZero", systemDevice("/dev/zero"), 0, 8, 8, 0, 0},
    {"DevNull", systemDevice("/dev/null"), 0, 8, 8, 0, 0},
    {"SymlinkToDevZero", symlinkTo(systemDevice("/dev/zero")), 0, 8, 8, 0, 0},
    {"UnreadableFile", unreadableImage(16), 0, 16, 16, 0, 0},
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
    {"EndPastInt32LargeImage", largeSparseImage(kTwoGiB + 4, kTwoGiB - 8, 12), kInt32Max - 3, 16,
     16, kTwoGiB - 4, 8},
};

INSTANTIATE_TEST_SUITE_P(Images, VirtualKeyRead, ::testing::ValuesIn(kReadCases), CaseNamed());

// --- Other behaviour ------------------------------------------------------------------

TEST(VirtualKey, SeesTheImageAsItIsAtEachRead)
{
    TemporaryDirectory directory;
    const fs::path image = directory.path() / "key.bin";
    const fs::path staged = directory.path() / "staged.bin";
    // Built from a std::string, as a path read from a settings file would arrive.
    VirtualKey key(image.string());

    struct Step
    {
        const char* what;
        std::function<void()> change;
        std::string expectedDelivered;
    };
    const std::string renamedIn = imageBytes(100, 6);
    const std::string rewritten = imageBytes(200, 12);
    const Step steps[] = {
        {"first image", [&] { writeFile(image, imageBytes(0, 16)); }, imageBytes(0, 16)},
        {"replaced by rename",
         [&] {
             writeFile(staged, renamedIn);
             fs::rename(staged, image);
         },
         renamedIn},
        {"rewritten in place", [&] { writeFile(image, rewritten); }, rewritten},
        {"removed", [&] { fs::remove(image); }, ""},
        {"created again", [&] { writeFile(image, imageBytes(0, 16)); }, imageBytes(0, 16)},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.change();
        const Delivery delivery = readBuffer(key, image, 0, 16, 16);
        EXPECT_EQ(delivery.buffer, expectedBuffer(step.expectedDelivered, 16));
        EXPECT_EQ(delivery.complete, step.expectedDelivered.size() >= 16);
    }
}

TEST(VirtualKeyDeathTest, NullBufferIsNeverWritten)
{
    TemporaryDirectory directory;
    const fs::path image = directory.path() / "key.bin";
    writeFile(image, imageBytes(0, 16));
    VirtualKey key(image);

    EXPECT_EXIT(
        {
            key.read(0, 0, nullptr);
            key.read(0, 16, nullptr);
            key.read(4, -1, nullptr);
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

} // namespace
