#include "VirtualKey.h"

#include "CaseNames.h"
#include "ImageBytes.h"
#include "TemporaryDirectory.h"
#include "VirtualKeyReadCases.h"

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <future>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr std::int64_t kTwoGiB = std::int64_t{1} << 31;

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

// --- Images only this platform has ----------------------------------------------------

MakeImage fifoWithoutWriter()
{
    return [](const fs::path& directory) {
        const fs::path path = directory / "key.fifo";
        if (::mkfifo(path.c_str(), 0600) != 0)
            return Image{path, "cannot create a FIFO here", {}};
        return Image{path, {}, {}};
    };
}

MakeImage systemDevice(const char* device)
{
    return [device](const fs::path&) {
        std::error_code error;
        if (!fs::is_character_file(device, error))
            return Image{device, std::string(device) + " is not a character device here", {}};
        return Image{device, {}, {}};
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
            return Image{path,
                         "this process bypasses file permissions (root or "
                         "CAP_DAC_OVERRIDE), so no file is unreadable to it",
                         {}};
        }
        return Image{path, {}, {}};
    };
}

// A sparse image just over 2 GiB whose only data is `count` bytes from address `from`.
MakeImage largeSparseImage(std::int64_t size, std::int64_t from, std::size_t count)
{
    return [=](const fs::path& directory) {
        const fs::path path = directory / "large.bin";
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (fd < 0)
            return Image{path, "cannot create the large image", {}};
        const std::string tail = imageBytes(from, count);
        const bool written = ::ftruncate(fd, static_cast<off_t>(size)) == 0 &&
                             ::pwrite(fd, tail.data(), tail.size(), static_cast<off_t>(from)) ==
                                 static_cast<ssize_t>(tail.size());
        ::close(fd);
        if (!written)
            return Image{path, "this file system cannot hold a sparse 2 GiB image", {}};
        return Image{path, {}, {}};
    };
}

// --- Reads against one image each -----------------------------------------------------

TEST_P(VirtualKeyRead, DeliversExactlyTheBytesThatExist)
{
    const ReadCase& c = GetParam();
    VirtualKey virtualKey(image_.path);
    KeyMemory& key = virtualKey;
    expectDelivered(c, readBuffer(key, image_.path, c.address, c.count, c.bufferSize));
}

const ReadCase kPosixReadCases[] = {
    // Images that exist.
    {"SymlinkToImage", symlinkTo(imageOf(32)), 4, 8, 8, 4, 8},
    // Nothing readable at the path.
    {"FifoWithoutWriter", fifoWithoutWriter(), 0, 8, 8, 0, 0},
    {"DevZero", systemDevice("/dev/zero"), 0, 8, 8, 0, 0},
    {"DevNull", systemDevice("/dev/null"), 0, 8, 8, 0, 0},
    {"SymlinkToDevZero", symlinkTo(systemDevice("/dev/zero")), 0, 8, 8, 0, 0},
    {"UnreadableFile", unreadableImage(16), 0, 16, 16, 0, 0},
    // address + count does not fit in int32, and the image reaches past 2 GiB.
    {"EndPastInt32LargeImage", largeSparseImage(kTwoGiB + 4, kTwoGiB - 8, 12), kInt32Max - 3, 16,
     16, kTwoGiB - 4, 8},
};

INSTANTIATE_TEST_SUITE_P(Everywhere, VirtualKeyRead, ::testing::ValuesIn(kReadCasesEverywhere),
                         CaseNamed());
INSTANTIATE_TEST_SUITE_P(Posix, VirtualKeyRead, ::testing::ValuesIn(kPosixReadCases), CaseNamed());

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
