#include "CaseNames.h"
#include "ImageBytes.h"
#include "TemporaryDirectory.h"
#include "VirtualKey.h"
#include "VirtualKeyReadCases.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <future>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <system_error>
#include <thread>
#include <windows.h>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Closes a handle the test opened to hold a file or a pipe.
struct HandleCloser
{
    void operator()(HANDLE handle) const { CloseHandle(handle); }
};
using Handle = std::unique_ptr<void, HandleCloser>;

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

// --- Images only this platform has ----------------------------------------------------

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
        image.held.emplace_back(holder, HandleCloser{});
        return image;
    };
}

// --- Reads against one image each -----------------------------------------------------

TEST_P(VirtualKeyRead, DeliversExactlyTheBytesThatExist)
{
    const ReadCase& c = GetParam();
    expectDelivered(c, readBuffer(VirtualKey(image_.path), c.address, c.count, c.bufferSize));
}

const ReadCase kWin32ReadCases[] = {
    // Images that exist.
    {"ChineseFileName", imageOf(32, L"\u94a5\u5319.bin"), 4, 8, 8, 4, 8},
    {"LongPathForm", longPathForm(imageOf(32)), 4, 8, 8, 4, 8},
    // Names that look like devices but are not reserved.
    {"NameStartingWithCon", imageOf(16, L"console.bin"), 0, 16, 16, 0, 16},
    {"Com10", imageOf(16, L"COM10"), 0, 16, 16, 0, 16},
    // Nothing readable at the path.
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
};

INSTANTIATE_TEST_SUITE_P(Everywhere, VirtualKeyRead, ::testing::ValuesIn(kReadCasesEverywhere),
                         CaseNamed());
INSTANTIATE_TEST_SUITE_P(Win32, VirtualKeyRead, ::testing::ValuesIn(kWin32ReadCases), CaseNamed());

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
    // A write through the null buffer would end the whole test program. The image holds the
    // whole range of the middle read, which a real buffer gets complete: the null buffer alone
    // makes it read nothing.
    TemporaryDirectory directory;
    const fs::path image = directory.path() / "key.bin";
    writeFile(image, imageBytes(0, 16));
    VirtualKey key(image);
    ASSERT_TRUE(readBuffer(key, 0, 16, 16).complete);

    struct Range
    {
        std::int32_t address;
        std::int32_t count;
    };
    for (const Range range : {Range{0, 0}, Range{0, 16}, Range{4, -1}}) {
        SCOPED_TRACE("read(" + std::to_string(range.address) + ", " + std::to_string(range.count) +
                     ")");
        EXPECT_FALSE(key.read(range.address, range.count, nullptr));
    }
}

} // namespace
