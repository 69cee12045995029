#include "HostedKey.h"

#include "AsciiDecoder.h"
#include "HostLimits.h"
#include "HostText.h"
#include "KeyDriver.h"
#include "KeyRecord.h"
#include "RecordLayout.h"
#include "RecordReads.h"
#include "TemporaryDirectory.h"
#include "TestHost.h"

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <thread>

// The key host with a real driver: the reads it serves, and each way a driver can fail it.

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Sets or removes an environment variable, which a host started later inherits.
void setVariable(const char* name, const char* value)
{
#ifdef _WIN32
    // An empty value removes the variable.
    ::_putenv_s(name, value != nullptr ? value : "");
#else
    if (value != nullptr)
        ::setenv(name, value, 1);
    else
        ::unsetenv(name);
#endif
}

// Sets the misbehaving driver's settings for one test; the host inherits them when it starts.
class Mischief
{
public:
    Mischief(const char* mischief, const char* address = nullptr, const char* delay = nullptr)
    {
        set("MISCHIEF", mischief);
        set("MISCHIEF_ADDRESS", address);
        set("MISCHIEF_DELAY_MS", delay);
        setVariable("MISCHIEF_KEY_IMAGE", SAMPLE_KEY);
    }
    Mischief(const Mischief&) = delete;
    Mischief& operator=(const Mischief&) = delete;
    ~Mischief() { calm(); }

    static void calm()
    {
        for (const char* name : {"MISCHIEF", "MISCHIEF_ADDRESS", "MISCHIEF_DELAY_MS"})
            setVariable(name, nullptr);
    }

private:
    static void set(const char* name, const char* value) { setVariable(name, value); }
};

// Each read the record reader makes: where, and the buffer's bytes after it.
class ReadLog : public KeyMemory
{
public:
    explicit ReadLog(KeyMemory& key) : m_key(key) {}

    bool read(std::int32_t address, std::int32_t count, char* buffer) override
    {
        const bool delivered = m_key.read(address, count, buffer);
        reads.push_back(std::to_string(address) + (delivered ? ":" : "!") +
                        std::string(buffer, std::size_t(count)));
        return delivered;
    }

    std::vector<std::string> reads;

private:
    KeyMemory& m_key;
};

std::vector<std::string> logOfRecord(KeyMemory& key)
{
    const AsciiDecoder decoder;
    ReadLog log(key);
    readKeyRecord(log, {decoder, {}, std::nullopt});
    return log.reads;
}

HostedKey hostedKey(const char* driver = MISBEHAVING_DRIVER)
{
    return HostedKey(identifyDriver(driver), testHost(KEY_HOST));
}

std::filesystem::path writeImage(const std::string& name, const std::string& bytes)
{
    const std::filesystem::path path = std::filesystem::path(testing::TempDir()) / name;
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

} // namespace

TEST(HostedKey, ReadsTheRecordAsTheDriverInTheWindowWould)
{
    // The sample key in full, and a key whose memory ends inside the record date's read: that
    // read delivers part of its buffer, and the rest must keep the blanks it was filled with.
    std::ifstream sample(SAMPLE_KEY, std::ios::binary);
    const std::string full((std::istreambuf_iterator<char>(sample)), {});
    for (const std::filesystem::path& image :
         {std::filesystem::path(SAMPLE_KEY), writeImage("short.key", full.substr(0, 33))}) {
        SCOPED_TRACE(image.string());
        Mischief calm(nullptr);
        setVariable("MISCHIEF_KEY_IMAGE", image.string().c_str());

        KeyDriver::Loaded inProcess = KeyDriver::load(MISBEHAVING_DRIVER);
        ASSERT_TRUE(inProcess.driver) << inProcess.message;
        HostedKey hosted = hostedKey();
        HostedKey::Reads reads = hosted.readAll(recordReadRequests());
        ASSERT_FALSE(reads.fault) << describe(*reads.fault);
        DeliveredReads recorded(std::move(reads.delivered));

        EXPECT_EQ(logOfRecord(recorded), logOfRecord(*inProcess.driver));
    }
}

TEST(HostedKey, FailedReadsKeepTheirBlanksAndAreNoFault)
{
    Mischief calm(nullptr);
    setVariable("MISCHIEF_KEY_IMAGE", "/nonexistent/key");
    HostedKey key = hostedKey();
    const HostedKey::Reads reads = key.readAll(recordReadRequests());
    EXPECT_FALSE(reads.fault) << describe(*reads.fault);
    for (const std::optional<std::string>& delivered : reads.delivered)
        EXPECT_FALSE(delivered);
}

// A single read reports whether the key delivered it; a read that fails or meets a fault keeps
// the caller's blanks, and only the fault is kept, once, for the caller to take.
TEST(HostedKey, OneReadTellsWhetherTheKeyDeliveredIt)
{
    struct Case
    {
        const char* name;
        const char* mischief;
        std::int32_t address;
        bool delivered;
        std::string buffer; // after the read, which starts from "-----"
        bool fault;
    };
    for (const Case& c : {Case{"delivered", nullptr, 10, true, "T0417", false},
                          Case{"pastTheImage", nullptr, 4000, false, "-----", false},
                          Case{"crash", "crash", 10, false, "-----", true}}) {
        SCOPED_TRACE(c.name);
        Mischief mischief(c.mischief);
        HostedKey key = hostedKey();
        std::string buffer = "-----";
        EXPECT_EQ(key.read(c.address, 5, buffer.data()), c.delivered);
        EXPECT_EQ(buffer, c.buffer);
        EXPECT_EQ(key.takeFault().has_value(), c.fault);
        EXPECT_FALSE(key.takeFault());
    }
}

struct MisbehaviourCase
{
    const char* name;
    const char* mischief;
    const char* address; // the read it strikes; every read when null
    HostFault::Kind kind;
    HostFault::Step step;
    std::string detail;      // the fault's detail starts with this
    std::size_t readsBefore; // reads delivered before the fault
};

void PrintTo(const MisbehaviourCase& fault, std::ostream* out)
{
    *out << fault.name;
}

class HostedKeyFault : public testing::TestWithParam<MisbehaviourCase>
{
};

// The fault is reported once, with what happened; the reads made before it stand, the rest
// read as no key; and the next read starts a fresh host that reads the whole record.
TEST_P(HostedKeyFault, IsReportedAndTheNextReadStartsAfresh)
{
    const MisbehaviourCase& fault = GetParam();
    HostedKey key = hostedKey();
    {
        Mischief mischief(fault.mischief, fault.address);
        const HostedKey::Reads reads = key.readAll(recordReadRequests());
        ASSERT_TRUE(reads.fault);
        EXPECT_EQ(reads.fault->kind, fault.kind);
        EXPECT_EQ(reads.fault->step, fault.step);
        EXPECT_EQ(reads.fault->driver, MISBEHAVING_DRIVER);
        EXPECT_TRUE(reads.fault->detail.starts_with(fault.detail)) << reads.fault->detail;
        for (std::size_t i = 0; i < reads.delivered.size(); ++i)
            EXPECT_EQ(reads.delivered[i].has_value(), i < fault.readsBefore) << "read " << i;
    }
    const HostedKey::Reads again = key.readAll(recordReadRequests());
    EXPECT_FALSE(again.fault);
    for (const std::optional<std::string>& delivered : again.delivered)
        EXPECT_TRUE(delivered);
}

using Kind = HostFault::Kind;
using Step = HostFault::Step;

// How the host ends when its driver crashes or aborts (on Windows with the exception's code,
// or with the C runtime's status for abort()), and why a host program cannot start: on Windows
// one that is missing, on Linux, where the trust check finds a missing one, a file that is not
// a program.
#ifdef _WIN32
const char* const kCrashed = "ended with exception code 0xC0000005 (access violation)";
const char* const kAborted = "exited with status 3";
// The system's words vary (Wine has its own); the error's number does not.
const char* const kNotAHost = "/nonexistent/tesmarin-keyhost";
const char* const kNoHostProgram = ", error 3";
#else
const char* const kCrashed = "was ended by signal 11 (Segmentation fault)";
const char* const kAborted = "was ended by signal 6 (Aborted)";
const char* const kNotAHost = SAMPLE_KEY;
const char* const kNoHostProgram = "Permission denied";
#endif

INSTANTIATE_TEST_SUITE_P(
    Driver, HostedKeyFault,
    testing::Values(
        MisbehaviourCase{"crash", "crash", "29", Kind::Ended, Step::Read, kCrashed, 3},
        MisbehaviourCase{"abort", "abort", "29", Kind::Ended, Step::Read, kAborted, 3},
        MisbehaviourCase{"exitZero", "exit", "42", Kind::Ended, Step::Read, "exited with status 0",
                         4},
        MisbehaviourCase{"overrun16", "overrun-16", "29", Kind::Overrun, Step::Read,
                         "16 bytes past the 10 asked for at address 29", 3},
        MisbehaviourCase{"overrun64", "overrun-64", "10", Kind::Overrun, Step::Read,
                         "64 bytes past the 5 asked for at address 10", 0},
        MisbehaviourCase{"overrun4096", "overrun-4096", "55", Kind::Overrun, Step::Read,
                         "4096 bytes past the 10 asked for at address 55", 9},
        MisbehaviourCase{"overrunOneByte", "overrun-1", "29", Kind::Overrun, Step::Read,
                         "1 byte past the 10 asked for at address 29", 3},
        // Past the whole guard, how far the driver wrote is not known.
        MisbehaviourCase{"overrunPastTheGuard", "overrun-9000", "29", Kind::Overrun, Step::Read,
                         "at least 8192 bytes past the 10 asked for at address 29", 3},
        MisbehaviourCase{"readHangs", "read-hangs", "15", Kind::TimedOut, Step::Read, "", 1},
        // What a driver writes on its host's channel is the host's word as the window hears it.
        MisbehaviourCase{"forgedFrames", "forge-frames", "29", Kind::Garbled, Step::Read, "", 3},
        MisbehaviourCase{"channelGarbage", "channel-garbage", "29", Kind::Garbled, Step::Read, "",
                         3},
        MisbehaviourCase{"forgedOpened200k", "forge-opened-200k", nullptr, Kind::Garbled,
                         Step::Open, "", 0},
        MisbehaviourCase{"openHangs", "open-hangs", nullptr, Kind::TimedOut, Step::Open, "", 0}),
    [](const testing::TestParamInfo<MisbehaviourCase>& info) { return info.param.name; });

TEST(HostedKey, WaitsEachStepsLimitAndSaysSo)
{
    for (const auto& [mischief, limit] :
         {std::pair{"read-hangs", hostLimits::read}, std::pair{"open-hangs", hostLimits::open}}) {
        Mischief hang(mischief);
        HostedKey key = hostedKey();
        const auto start = Clock::now();
        const HostedKey::Reads reads = key.readAll(recordReadRequests());
        const auto waited = Clock::now() - start;
        ASSERT_TRUE(reads.fault) << mischief;
        EXPECT_EQ(reads.fault->limit, limit);
        EXPECT_GE(waited, limit);
        EXPECT_LT(waited, limit + 2s) << mischief;
    }
}

// Each read has its own limit: ten reads of a quarter second are no fault, though together
// they take longer than one limit.
TEST(HostedKey, SlowReadsWithinTheLimitAreNoFault)
{
    static_assert(hostLimits::read < 10 * 250ms && hostLimits::read > 250ms);
    Mischief slow("slow-reads", nullptr, "250");
    HostedKey key = hostedKey();
    const HostedKey::Reads reads = key.readAll(recordReadRequests());
    EXPECT_FALSE(reads.fault) << describe(*reads.fault);
    for (const std::optional<std::string>& delivered : reads.delivered)
        EXPECT_TRUE(delivered);
}

// A driver that writes frames on its host's channel without end keeps the window no longer
// than a frame: the first one it did not ask for ends the command.
TEST(HostedKey, FramesWithoutEndStretchNothing)
{
    for (const char* mischief : {"forge-frames", "channel-garbage"}) {
        Mischief forge(mischief);
        HostedKey key = hostedKey();
        ASSERT_FALSE(key.open());
        const auto start = Clock::now();
        const HostedKey::Reads reads = key.readAll(recordReadRequests());
        ASSERT_TRUE(reads.fault) << mischief;
        EXPECT_EQ(reads.fault->kind, HostFault::Kind::Garbled) << mischief;
        EXPECT_LT(Clock::now() - start, hostLimits::read) << mischief;
    }
}

// The host's text is quoted in the window's own message: bounded, with the driver's name, and
// without the characters that could pass for other text.
TEST(HostedKey, AForgedRefusalIsQuotedInTheWindowsOwnMessage)
{
    Mischief forge("forge-opened-text");
    HostedKey key = hostedKey();
    const std::optional<HostFault> fault = key.open();
    ASSERT_TRUE(fault);
    ASSERT_EQ(fault->kind, HostFault::Kind::Unusable);
    const std::string box = "\xef\xbf\xbd";
    std::string quoted = "Your key licence expired." + box + box + "[2J";
    for (std::size_t i = 30; i < maxQuotedCharacters - 1; ++i)
        quoted += box;
    EXPECT_EQ(describe(*fault), "The key driver " MISBEHAVING_DRIVER " cannot be used: " + quoted +
                                    "\xe2\x80\xa6. Attach the key and check that the key "
                                    "vendor's runtime is installed, then start again. The window "
                                    "runs with no key attached.");
}

// A driver that writes garbage over all of its host's memory leaves the window one fault to
// tell, whichever way the host then goes, and the reads before it.
TEST(HostedKey, ADriverThatTramplesItsHostIsOneFault)
{
    HostedKey key = hostedKey();
    {
        Mischief trample("trash-memory", "29");
        const HostedKey::Reads reads = key.readAll(recordReadRequests());
        ASSERT_TRUE(reads.fault);
        EXPECT_EQ(reads.fault->step, HostFault::Step::Read);
        const HostFault::Kind kind = reads.fault->kind;
        EXPECT_TRUE(kind == Kind::Ended || kind == Kind::Garbled || kind == Kind::TimedOut ||
                    kind == Kind::Overrun)
            << describe(*reads.fault);
        EXPECT_LT(describe(*reads.fault).size(), 1000u) << describe(*reads.fault);
        for (std::size_t i = 0; i < 3; ++i)
            EXPECT_TRUE(reads.delivered[i]) << "read " << i;
    }
    const HostedKey::Reads again = key.readAll(recordReadRequests());
    EXPECT_FALSE(again.fault);
}

TEST(HostedKey, ACloseThatNeverReturnsIsCutShort)
{
    Mischief hang("close-hangs");
    Clock::time_point start;
    {
        HostedKey key = hostedKey();
        ASSERT_FALSE(key.readAll(recordReadRequests()).fault);
        start = Clock::now();
    }
    EXPECT_LT(Clock::now() - start, hostLimits::close + 300ms);
}

TEST(HostedKey, AbandonEndsAReadThatHangsAtOnce)
{
    Mischief hang("read-hangs");
    HostedKey key = hostedKey();
    ASSERT_FALSE(key.open());
    std::thread window([&] {
        std::this_thread::sleep_until(Clock::now() + 100ms);
        key.abandon();
    });
    const auto start = Clock::now();
    const HostedKey::Reads reads = key.readAll(recordReadRequests());
    window.join();
    EXPECT_TRUE(reads.fault);
    EXPECT_LT(Clock::now() - start, 1s);
    // Abandoned, the key starts no host again.
    Mischief::calm();
    EXPECT_TRUE(key.readAll(recordReadRequests()).fault);
}

TEST(HostedKey, ADriverThatCannotBeUsedIsReportedOnceAndNotRetried)
{
    const std::string missing = testing::TempDir() + "absent.so";
    HostedKey key = hostedKey(missing.c_str());
    const std::optional<HostFault> first = key.open();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->kind, HostFault::Kind::Unusable);
    EXPECT_EQ(describe(*first), "The key driver " + missing +
                                    " cannot be used: there is no file at this path. Check the "
                                    "path, or install the key vendor's runtime. The window runs "
                                    "with no key attached.");
    EXPECT_TRUE(first->lasting());
    EXPECT_EQ(key.readAll(recordReadRequests()).fault, first);
}

TEST(HostedKey, AHostThatCannotStartIsAFaultThatLasts)
{
    HostedKey key(identifyDriver(MISBEHAVING_DRIVER), testHost(kNotAHost));
    const std::optional<HostFault> fault = key.open();
    ASSERT_TRUE(fault);
    EXPECT_EQ(fault->kind, HostFault::Kind::NotStarted);
    EXPECT_TRUE(fault->detail.ends_with(kNoHostProgram)) << fault->detail;
}

#ifndef _WIN32
// The host loads the driver by its path, then checks that it loaded the file the window
// identified: a file put in its place after the check is refused, and not tried again.
TEST(HostedKey, ADriverOtherThanTheFileIdentifiedIsRefused)
{
    const struct
    {
        const char* name;
        std::function<DriverIdentity(const std::filesystem::path&)> identify;
    } cases[] = {
        {"replacedAfterTheCheck",
         [](const std::filesystem::path& path) {
             const DriverIdentity identity = identifyDriver(path);
             // Moved over it whole, as one swaps a file: the old file's inode is not free for
             // the new one to take.
             const std::filesystem::path other = path.parent_path() / "other.so";
             std::filesystem::copy_file(EXAMPLE_DRIVER, other);
             std::filesystem::rename(other, path);
             return identity;
         }},
        {"noFileIdentified",
         [](const std::filesystem::path& path) {
             return DriverIdentity{path, 0, 0};
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const TemporaryDirectory folder;
        const std::filesystem::path path = folder.path() / "driver.so";
        std::filesystem::copy_file(MISBEHAVING_DRIVER, path);
        HostedKey key(c.identify(path), testHost(KEY_HOST));
        const std::optional<HostFault> fault = key.open();
        ASSERT_TRUE(fault);
        EXPECT_EQ(fault->kind, HostFault::Kind::Replaced);
        EXPECT_EQ(describe(*fault),
                  "The key driver " + path.string() +
                      " cannot be used: the file loaded is not the file that was checked, as "
                      "another took its place. Let only root or yourself write to the driver and "
                      "the folders above it, or remove the driver. The window runs with no key "
                      "attached.");
        EXPECT_EQ(key.readAll(recordReadRequests()).fault, fault);
    }
}
#endif
