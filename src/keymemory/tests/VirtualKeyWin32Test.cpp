#include "CaseNames.h"
#include "ImageBytes.h"
#include "VirtualKey.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <future>
#include <gtest/gtest.h>
#include <limits>
#include <memory>
#include <ostream>
#include <string>
#include <system_error>
#include <thread>
#include <vector>
#include <windows.h>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr std::int32_t kInt32Max = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kInt32Min = std::numeric_limits<std::int32_t>::min();

class TemporaryDirectory
{
public:
    TemporaryDirectory()
    {
        static unsigned serial = 0;
        path_ = fs::temp_directory_path() / ("virtualkey-" + std::to_string(GetCurrentProcessId()) +
                                             "-" + std::to_string(++serial));
        fs::create_directory(path_);
    }
    TemporaryDirectory(const TemporaryDirectory&) = delete;
    TemporaryDirectory& operator=(const TemporaryDirectory&) = delete;
    ~TemporaryDirectory()
    {
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }

    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

// Closes a handle the test opened to hold a file or a pipe.
struct HandleCloser
{
    void operator()(HANDLE handle) const { CloseHandle(handle); }
};
using Handle = std::unique_ptr<void, HandleCloser>;

// What one read left: the whole buffer, and whether the key said it delivered every byte.
struct Delivery
{
    std::string buffer;
    bool complete = false;
};

// Reads into a fresh blank buffer of `size` bytes (plus sentinel) and returns all of it. A read
// that has not returned after a deadline is a failure; it is left running on a thread of its
// own, with its own key and buffer, so that the remaining tests still run and report.
Delivery readBuffer(const VirtualKey& key, std::int32_t address, std::int32_t count,
                    std::size_t size)
{
    struct Read
    {
        VirtualKey key;
        std::string buffer;
        bool complete;
        std::promise<void> done;
    };
    auto read = std::make_shared<Read>(Read{key, blankBuffer(size), false, {}});
    std::future<void> done = read->done.get_future();
    std::thread([read, address, count] {
        read->complete = read->key.read(address, count, read->buffer.data());
        read->done.set_value();
    }).detach();
    if (done.wait_for(2s) == std::future_status::timeout) {
        ADD_FAILURE() << "read(" << address << ", " << count << ") blocked";
        return {};
    }
    return {read->buffer, read->complete};
}

// --- Images ---------------------------------------------------------------------------

// What a case reads from: the path, and whatever must stay open while it is read.
struct Image
{
    fs::path path;
    std::vector<Handle> held;
};

using MakeImage = std::function<Image(const fs::path& directory)>;

MakeImage imageOf(std::size_t size, const wchar_t* name = L"key.bin")
{
    return [size, name](const fs::path& directory) {
        const fs::path path = directory / name;
        writeFile(path, imageBytes(0, size));
        return Image{path, {}};
    };
}

MakeImage pathOnly(const wchar_t* path)
{
    return [path](const fs::path&) { return Image{path, {}}; };
}

MakeImage inDirectory(const wchar_t* name)
{
    return [name](const fs::path& directory) { return Image{directory / name, {}}; };
}

MakeImage directoryImage()
{
    return [](const fs::path& directory) {
        const fs::path path = directory / "key.d";
        fs::create_directory(path);
        return Image{path, {}};
    };
}

// The image, reached by its long-path form "\\?\C:\...".
MakeImage longPathForm(MakeImage target)
{
    return [target](const fs::path& directory) {
        Image image = target(directory);
        image.path = L"\\\\?\\" + fs::absolute(image.path).wstring();
        return image;
    };
}

// The image, with another handle holding it open without sharing it with anyone.
MakeImage heldWithoutSharing(std::size_t size)
{
    return [size](const fs::path& directory) {
        Image image = imageOf(size)(directory);
        HANDLE holder = CreateFileW(image.path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (holder == INVALID_HANDLE_VALUE)
            throw std::system_error(static_cast<int>(GetLastError()), std::system_category(),
                                    "holding the image");
        image.held.emplace_back(holder);
        return image;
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

    const Delivery delivery = readBuffer(VirtualKey(image.path), c.address, c.count, c.bufferSize);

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
    {"ShortImage", imageOf(16), 8, 16, 16, 8, 8},
    {"RangeStartsAtEnd", imageOf(16), 16, 4, 4, 0, 0},
    {"RangeStartsPastEnd", imageOf(16), 1000, 4, 4, 0, 0},
    {"EmptyImage", imageOf(0), 0, 8, 8, 0, 0},
    {"ChineseFileName", imageOf(32, L"\u94a5\u5319.bin"), 4, 8, 8, 4, 8},
    {"LongPathForm", longPathForm(imageOf(32)), 4, 8, 8, 4, 8},
    // Names that look like devices but are not reserved.
    {"NameStartingWithCon", imageOf(16, L"console.bin"), 0, 16, 16, 0, 16},
    {"Com10", imageOf(16, L"COM10"), 0, 16, 16, 0, 16},
    // Nothing readable at the path.
    {"EmptyPath", pathOnly(L""), 0, 8, 8, 0, 0},
    {"MissingFile", inDirectory(L"absent.bin"), 0, 8, 8, 0, 0},
    {"Directory", directoryImage(), 0, 8, 8, 0, 0},
    {"Nul", pathOnly(L"NUL"), 0, 8, 8, 0, 0},
    {"NulInAFolderWithExtension", inDirectory(L"nul.bin"), 0, 8, 8, 0, 0},
    {"Con", pathOnly(L"CON"), 0, 8, 8, 0, 0},
    {"ConinLowerCase", pathOnly(L"conin$"), 0, 8, 8, 0, 0},
    {"Com1", pathOnly(L"COM1"), 0, 8, 8, 0, 0},
    {"Com1WithColon", pathOnly(L"COM1:"), 0, 8, 8, 0, 0},
    {"DriveRelativeNul", pathOnly(L"C:NUL"), 0, 8, 8, 0, 0},
    {"AuxWithBlanksAndExtension", inDirectory(L"aux .log"), 0, 8, 8, 0, 0},
    {"Lpt1InAFolder", inDirectory(L"LPT1.txt"), 0, 8, 8, 0, 0},
    {"DeviceNamespaceNul", pathOnly(L"\\\\.\\NUL"), 0, 8, 8, 0, 0},
    {"DeviceNamespaceWithSlashes", pathOnly(L"//./COM1"), 0, 8, 8, 0, 0},
    {"HeldWithoutSharing", heldWithoutSharing(16), 0, 16, 16, 0, 0},
    // Arguments outside what a key can answer.
    {"NegativeAddress", imageOf(16), -1, 8, 8, 0, 0},
    {"MostNegativeAddress", imageOf(16), kInt32Min, 8, 8, 0, 0},
    {"NegativeCount", imageOf(16), 0, -1, 8, 0, 0},
    {"ZeroCount", imageOf(16), 0, 0, 8, 0, 0},
    // The buffer is only as large as the image; the image bounds the read, not count.
    {"HugeCountSmallImage", imageOf(16), 0, kInt32Max, 16, 0, 16},
    {"EndPastInt32SmallImage", imageOf(16), kInt32Max - 3, 16, 16, 0, 0},
};

INSTANTIATE_TEST_SUITE_P(Images, VirtualKeyRead, ::testing::ValuesIn(kReadCases), CaseNamed());

// --- Other behaviour ------------------------------------------------------------------

TEST(VirtualKey, SeesTheImageAsItIsAtEachRead)
{
    TemporaryDirectory directory;
    const fs::path image = directory.path() / "key.bin";
    const fs::path staged = directory.path() / "staged.bin";
    const VirtualKey key(image);
    Handle holder;

    struct Step
    {
        const char* what;
        std::function<void()> change;
        std::string expectedDelivered;
    };
    const std::string replacement = imageBytes(100, 6);
    const std::string rewritten = imageBytes(200, 12);
    const Step steps[] = {
        {"first image", [&] { writeFile(image, imageBytes(0, 16)); }, imageBytes(0, 16)},
        {"replaced",
         [&] {
             writeFile(staged, replacement);
             ASSERT_TRUE(MoveFileExW(staged.c_str(), image.c_str(), MOVEFILE_REPLACE_EXISTING));
         },
         replacement},
        {"rewritten in place", [&] { writeFile(image, rewritten); }, rewritten},
        {"held without sharing",
         [&] {
             holder.reset(CreateFileW(image.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                      FILE_ATTRIBUTE_NORMAL, nullptr));
             ASSERT_NE(holder.get(), INVALID_HANDLE_VALUE);
         },
         ""},
        {"released", [&] { holder.reset(); }, rewritten},
        {"removed", [&] { fs::remove(image); }, ""},
        {"created again", [&] { writeFile(image, imageBytes(0, 16)); }, imageBytes(0, 16)},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.change();
        const Delivery delivery = readBuffer(key, 0, 16, 16);
        EXPECT_EQ(delivery.buffer, expectedBuffer(step.expectedDelivered, 16));
        EXPECT_EQ(delivery.complete, step.expectedDelivered.size() >= 16);
    }
}

TEST(VirtualKey, NeverOpensAPipe)
{
    // Opening a pipe that waits for a client connects to it: the peer sees a client come and go.
    // Its server end does not wait, so that it can tell whether anyone connected.
    const std::wstring name = L"\\\\.\\pipe\\virtualkey-" + std::to_wstring(GetCurrentProcessId());
    const Handle pipe(CreateNamedPipeW(name.c_str(), PIPE_ACCESS_DUPLEX,
                                       PIPE_TYPE_BYTE | PIPE_NOWAIT, 1, 64, 64, 0, nullptr));
    ASSERT_NE(pipe.get(), INVALID_HANDLE_VALUE);

    EXPECT_EQ(readBuffer(VirtualKey(name), 0, 8, 8).buffer, expectedBuffer("", 8));

    EXPECT_FALSE(ConnectNamedPipe(pipe.get(), nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PIPE_LISTENING));
}

TEST(VirtualKey, NullBufferIsNeverWritten)
{
    // A write through the null buffer would end the whole test program.
    TemporaryDirectory directory;
    const fs::path image = directory.path() / "key.bin";
    writeFile(image, imageBytes(0, 16));
    VirtualKey key(image);

    key.read(0, 0, nullptr);
    key.read(0, 16, nullptr);
    key.read(4, -1, nullptr);
}

} // namespace
