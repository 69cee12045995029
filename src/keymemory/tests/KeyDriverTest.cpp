#include "KeyDriver.h"

#include "AsciiDecoder.h"
#include "CaseNames.h"
#include "EnvironmentOverride.h"
#include "KeyRecord.h"
#include "PathText.h"
#include "RecordLayout.h"
#include "TemporaryDirectory.h"
#include "VirtualKey.h"

#include <cstdint>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <iterator>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace {

namespace fs = std::filesystem;

void writeFile(const fs::path& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string fileContent(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Runs the test in `directory` as the working directory, so that relative paths resolve there.
class WorkingDirectory
{
public:
    explicit WorkingDirectory(const fs::path& directory) : m_previous(fs::current_path())
    {
        fs::current_path(directory);
    }
    WorkingDirectory(const WorkingDirectory&) = delete;
    WorkingDirectory& operator=(const WorkingDirectory&) = delete;
    ~WorkingDirectory() { fs::current_path(m_previous); }

private:
    fs::path m_previous;
};

// The test drivers log every call they receive to this file, one name a line.
class CallLog
{
public:
    const fs::path& path() const { return m_path; }
    std::string calls() const
    {
        // The drivers write their log in text mode, which ends lines with "\r\n" on Windows.
        std::string calls = fileContent(m_path);
        std::erase(calls, '\r');
        for (char& c : calls)
            c = c == '\n' ? ' ' : c;
        return calls.empty() ? calls : calls.substr(0, calls.size() - 1);
    }

private:
    TemporaryDirectory m_directory;
    fs::path m_path = m_directory.path() / "calls";
    EnvironmentOverride m_variable{"TEST_DRIVER_LOG", m_path.string()};
};

// --- Loading: each fault named, with the path ------------------------------------------------

#ifdef _WIN32
const std::string kLibrary = ".dll";
// The loader's words for a file it cannot load, with the number of the error.
const std::string kBadFormat = ", error 193)";
// LoadLibrary finds this one in the system folder by its bare name; the loader must not.
const char* const kSystemLibrary = "kernel32.dll";
#else
const std::string kLibrary = ".so";
const std::string kBadFormat = " (invalid ELF header)";
// dlopen finds the C library by this name on the search path; the loader must not.
const char* const kSystemLibrary = "libc.so.6";
#endif

struct LoadCase
{
    const char* name;
    // The path handed to the loader, built in a fresh directory that is also the working
    // directory, and the absolute path the message must name.
    std::function<fs::path(const fs::path& directory)> path;
    std::function<fs::path(const fs::path& directory)> absolutePath;
    std::optional<std::string> brokenDriver; // EXAMPLE_KEY_BROKEN
    DriverFault fault;
    std::string reason; // how the message goes on after the path; unused when the driver loads
    std::string detail; // found later in the message: the system's own words
};

void PrintTo(const LoadCase& c, std::ostream* os)
{
    *os << c.name;
}

std::function<fs::path(const fs::path&)> inDirectory(fs::path name)
{
    return [name](const fs::path& directory) { return directory / name; };
}

std::function<fs::path(const fs::path&)> fixed(const char* path)
{
    return [path](const fs::path&) { return fs::path(path); };
}

std::function<fs::path(const fs::path&)> relative(fs::path name)
{
    return [name](const fs::path&) { return name; };
}

// The example driver copied to `name` in the directory; the copy's path, as `given` names it.
std::function<fs::path(const fs::path&)> exampleCopy(fs::path name, fs::path given)
{
    return [name, given](const fs::path& directory) {
        fs::create_directories((directory / name).parent_path());
        fs::copy_file(EXAMPLE_DRIVER, directory / name);
        return given;
    };
}

const std::string kNotALibrary = "it is not a shared library this system can load";

// Folder names outside every ANSI code page: Windows keeps them intact only in UTF-16.
const fs::path kAnyScript = fs::path(u8"\u94a5\u5319") / u8"\u03ba\u03bb\u03b5\u03b9\u03b4\u03af";

const LoadCase kLoadCases[] = {
    {"Loads", fixed(EXAMPLE_DRIVER), fixed(EXAMPLE_DRIVER), std::nullopt, DriverFault::None, "",
     ""},
    {"RelativePathMadeAbsolute",
     exampleCopy("sub/driver" + kLibrary, "sub/../sub/driver" + kLibrary),
     inDirectory("sub/driver" + kLibrary), std::nullopt, DriverFault::None, "", ""},
    {"NameInAnyScript",
     exampleCopy(kAnyScript / ("driver" + kLibrary), kAnyScript / ("driver" + kLibrary)),
     inDirectory(kAnyScript / ("driver" + kLibrary)), std::nullopt, DriverFault::None, "", ""},
    {"MissingFile", inDirectory("absent" + kLibrary), inDirectory("absent" + kLibrary),
     std::nullopt, DriverFault::Missing, "there is no file at this path", ""},
    {"MissingFileNamedInAnyScript", inDirectory(kAnyScript / ("absent" + kLibrary)),
     inDirectory(kAnyScript / ("absent" + kLibrary)), std::nullopt, DriverFault::Missing,
     "there is no file at this path", ""},
    {"MissingRelativePathNamedAbsolute", relative("absent" + kLibrary),
     inDirectory("absent" + kLibrary), std::nullopt, DriverFault::Missing,
     "there is no file at this path", ""},
    {"DotsLeftOutOfTheName", relative("./sub/./absent" + kLibrary),
     inDirectory("sub/absent" + kLibrary), std::nullopt, DriverFault::Missing,
     "there is no file at this path", ""},
    {"BareNameIsNeverSearched", relative(kSystemLibrary), inDirectory(kSystemLibrary), std::nullopt,
     DriverFault::Missing, "there is no file at this path", ""},
    {"TextFile",
     [](const fs::path& directory) {
         // Longer than an ELF header, so the loader looks at it and tells what it is not.
         writeFile(directory / ("driver" + kLibrary),
                   std::string(8, '\n') +
                       "Install the key driver beside the program, where it looks for it.\n");
         return directory / ("driver" + kLibrary);
     },
     inDirectory("driver" + kLibrary), std::nullopt, DriverFault::NotALibrary, kNotALibrary,
     kBadFormat},
    {"Directory", inDirectory(""), inDirectory(""), std::nullopt, DriverFault::NotALibrary,
     kNotALibrary, ""},
#ifndef _WIN32
    // The system's loader would wait on it for good.
    {"Pipe",
     [](const fs::path& directory) {
         ::mkfifo((directory / "driver.so").c_str(), 0600);
         return directory / "driver.so";
     },
     inDirectory("driver.so"), std::nullopt, DriverFault::NotALibrary, kNotALibrary, "no file"},
#endif
    // Windows' loader adds ".dll" to a name without an extension, and would load the other file.
    {"NameWithoutExtension",
     [](const fs::path& directory) {
         fs::copy_file(EXAMPLE_DRIVER, directory / "driver");
         fs::copy_file(NO_READ_DRIVER, directory / ("driver" + kLibrary));
         return directory / "driver";
     },
     inDirectory("driver"), std::nullopt, DriverFault::None, "", ""},
#ifdef I686_DRIVER
    // A 64-bit program cannot run 32-bit code.
    {"ThirtyTwoBitLibrary", fixed(I686_DRIVER), fixed(I686_DRIVER), std::nullopt,
     DriverFault::NotALibrary, kNotALibrary, kBadFormat},
#endif
    {"LibraryWithoutTheInterface", fixed(NO_ABI_DRIVER), fixed(NO_ABI_DRIVER), std::nullopt,
     DriverFault::NotADriver, "it does not export tesmarin_key_driver_abi", ""},
    {"OtherInterfaceVersion", fixed(OTHER_ABI_DRIVER), fixed(OTHER_ABI_DRIVER), std::nullopt,
     DriverFault::WrongInterface,
     "it was built for key driver interface 2, and this program uses interface 1", ""},
    {"LibraryWithoutRead", fixed(NO_READ_DRIVER), fixed(NO_READ_DRIVER), std::nullopt,
     DriverFault::NoRead, "it does not export tesmarin_key_read", ""},
    {"OpenFails", fixed(EXAMPLE_DRIVER), fixed(EXAMPLE_DRIVER), "1", DriverFault::OpenFailed,
     "it reports that it cannot work (tesmarin_key_open returned 1)", ""},
};

class KeyDriverLoad : public ::testing::TestWithParam<LoadCase>
{
protected:
    TemporaryDirectory directory_;
    WorkingDirectory workingDirectory_{directory_.path()};
};

TEST_P(KeyDriverLoad, LoadsOrNamesThePathAndTheReason)
{
    const LoadCase& c = GetParam();
    const fs::path path = c.path(directory_.path());
    // The message names the path with the system's own separators.
    const fs::path absolutePath = c.absolutePath(directory_.path()).make_preferred();
    ASSERT_TRUE(absolutePath.is_absolute());
    const EnvironmentOverride broken("EXAMPLE_KEY_BROKEN", c.brokenDriver);

    const KeyDriver::Loaded loaded = KeyDriver::load(path);

    EXPECT_EQ(loaded.fault, c.fault) << loaded.message;
    if (c.fault == DriverFault::None) {
        ASSERT_NE(loaded.driver, nullptr);
        EXPECT_TRUE(fs::equivalent(loaded.driver->path(), absolutePath));
        EXPECT_TRUE(loaded.driver->path().is_absolute()) << loaded.driver->path();
        EXPECT_EQ(loaded.message, "");
    } else {
        EXPECT_EQ(loaded.driver, nullptr);
        EXPECT_EQ(loaded.message.find("The key driver " + pathText(absolutePath) +
                                      " cannot be used: " + c.reason),
                  0u)
            << loaded.message;
        EXPECT_NE(loaded.message.find(c.detail), std::string::npos) << loaded.message;
    }
}

INSTANTIATE_TEST_SUITE_P(Paths, KeyDriverLoad, ::testing::ValuesIn(kLoadCases), CaseNamed());

// --- Which driver functions are called, and when ---------------------------------------------

struct LifeCase
{
    const char* name;
    const char* driver;
    std::optional<std::string> openResult; // TEST_DRIVER_OPEN
    DriverFault fault;
    // The calls over loading, one read when the driver loads, and the end of the program.
    const char* calls;
};

void PrintTo(const LifeCase& c, std::ostream* os)
{
    *os << c.name;
}

class KeyDriverLife : public ::testing::TestWithParam<LifeCase>
{
protected:
    CallLog log_;
};

TEST_P(KeyDriverLife, ChecksTheVersionFirstAndClosesOnlyWhatItOpened)
{
    const LifeCase& c = GetParam();
    const EnvironmentOverride openResult("TEST_DRIVER_OPEN", c.openResult);
    {
        KeyDriver::Loaded loaded = KeyDriver::load(c.driver);
        EXPECT_EQ(loaded.fault, c.fault) << loaded.message;
        if (loaded.driver) {
            char buffer[4] = {};
            loaded.driver->read(0, 4, buffer);
        }
    }
    EXPECT_EQ(log_.calls(), c.calls);
}

const LifeCase kLifeCases[] = {
    {"Complete", COMPLETE_DRIVER, std::nullopt, DriverFault::None, "abi open read close"},
    {"WithoutOpenAndClose", MINIMAL_DRIVER, std::nullopt, DriverFault::None, "abi read"},
    {"OpenFails", COMPLETE_DRIVER, "3", DriverFault::OpenFailed, "abi open"},
    {"OtherInterfaceVersion", OTHER_ABI_DRIVER, std::nullopt, DriverFault::WrongInterface, "abi"},
    {"WithoutRead", NO_READ_DRIVER, std::nullopt, DriverFault::NoRead, "abi"},
};

INSTANTIATE_TEST_SUITE_P(Drivers, KeyDriverLife, ::testing::ValuesIn(kLifeCases), CaseNamed());

// --- What a read hands over --------------------------------------------------------------------

struct ReadCase
{
    const char* name;
    std::int32_t address;
    std::int32_t count;
    std::optional<std::string> readResult; // TEST_DRIVER_READ
    const char* calls;
    std::string buffer; // after the read; the buffer starts as 6 blanks and 2 sentinel bytes
    bool complete;      // what the read returns
};

void PrintTo(const ReadCase& c, std::ostream* os)
{
    *os << c.name;
}

class KeyDriverRead : public ::testing::TestWithParam<ReadCase>
{
protected:
    CallLog log_;
};

// The test driver fills the whole buffer it is handed, so whatever lands in the caller's buffer
// shows what the program handed over and what it took back.
TEST_P(KeyDriverRead, TakesBackExactlyCountBytesOfASuccessfulRead)
{
    const ReadCase& c = GetParam();
    const EnvironmentOverride readResult("TEST_DRIVER_READ", c.readResult);
    KeyDriver::Loaded loaded = KeyDriver::load(MINIMAL_DRIVER);
    ASSERT_NE(loaded.driver, nullptr) << loaded.message;

    std::string buffer = "      \xA5\xA5";
    const bool complete = loaded.driver->read(c.address, c.count, buffer.data());

    EXPECT_EQ(buffer, c.buffer);
    EXPECT_EQ(complete, c.complete);
    EXPECT_EQ(log_.calls(), c.calls);
}

const ReadCase kReadCases[] = {
    {"Succeeds", 0, 4, std::nullopt, "abi read", "dddd  \xA5\xA5", true},
    {"FillsTheWholeBuffer", 9, 6, std::nullopt, "abi read", "dddddd\xA5\xA5", true},
    {"Fails", 0, 4, "1", "abi read", "      \xA5\xA5", false},
    {"FailsWithANegativeCode", 0, 4, "-1", "abi read", "      \xA5\xA5", false},
    // Nothing a driver could answer: it is not asked.
    {"ZeroCount", 0, 0, std::nullopt, "abi", "      \xA5\xA5", false},
    {"NegativeCount", 0, -1, std::nullopt, "abi", "      \xA5\xA5", false},
    {"NegativeAddress", -1, 4, std::nullopt, "abi", "      \xA5\xA5", false},
};

INSTANTIATE_TEST_SUITE_P(Reads, KeyDriverRead, ::testing::ValuesIn(kReadCases), CaseNamed());

// --- The key record through the example driver -----------------------------------------------

// Reads like `key`, except that the read starting at `failing` delivers nothing.
class FailingReadKey : public KeyMemory
{
public:
    FailingReadKey(KeyMemory& key, std::optional<std::int32_t> failing)
        : m_key(key), m_failing(failing)
    {
    }

    bool read(std::int32_t address, std::int32_t count, char* buffer) override
    {
        return address != m_failing && m_key.read(address, count, buffer);
    }

private:
    KeyMemory& m_key;
    std::optional<std::int32_t> m_failing;
};

const AsciiDecoder decoder;
const RecordContext context{decoder,
                            {u"yyyy/M/d", u'/'},
                            std::chrono::year_month_day{std::chrono::year(2026),
                                                        std::chrono::month(1),
                                                        std::chrono::day(1)}};

auto fieldsOf(const KeyRecord& r)
{
    return std::tie(r.keyNumber, r.edition, r.recordDate, r.usage, r.member, r.gsp, r.trial,
                    r.supervised, r.remote, r.projectNumber, r.leased, r.packs);
}

class ExampleDriver : public ::testing::TestWithParam<std::optional<std::int32_t>>
{
};

TEST_P(ExampleDriver, ReadsTheRecordThatTheVirtualKeyReads)
{
    const std::optional<std::int32_t> failing = GetParam();
    const EnvironmentOverride image("EXAMPLE_KEY_IMAGE", SAMPLE_KEY);
    const EnvironmentOverride fail(
        "EXAMPLE_KEY_FAIL", failing ? std::optional(std::to_string(*failing)) : std::nullopt);
    KeyDriver::Loaded loaded = KeyDriver::load(EXAMPLE_DRIVER);
    ASSERT_NE(loaded.driver, nullptr) << loaded.message;
    VirtualKey virtualKey{fs::path(SAMPLE_KEY)};
    FailingReadKey expectedKey(virtualKey, failing);

    const KeyRecord expected = readKeyRecord(expectedKey, context);
    const KeyRecord actual = readKeyRecord(*loaded.driver, context);

    EXPECT_EQ(fieldsOf(actual), fieldsOf(expected));
    if (!failing) {
        EXPECT_EQ(actual.keyNumber, u" T0417");
        EXPECT_EQ(actual.projectNumber, u"XM0815");
    }
}

std::vector<std::optional<std::int32_t>> failingReads()
{
    std::vector<std::optional<std::int32_t>> reads{std::nullopt};
    for (const GroupRead& read : recordLayout)
        reads.push_back(read.address);
    return reads;
}

INSTANTIATE_TEST_SUITE_P(FailingRead, ExampleDriver, ::testing::ValuesIn(failingReads()),
                         [](const ::testing::TestParamInfo<std::optional<std::int32_t>>& info) {
                             return info.param ? "At" + std::to_string(*info.param)
                                               : std::string("None");
                         });

// Vendors copy the driver from their guide, so it must be the one tested here.
TEST(ExampleDriver, IsTheOneTheVendorGuideShows)
{
    const std::string source = fileContent(EXAMPLE_DRIVER_SOURCE);
    ASSERT_FALSE(source.empty());
    EXPECT_NE(fileContent(KEY_VENDOR_GUIDE).find("```c\n" + source + "```\n"), std::string::npos);
}

TEST(ExampleDriver, ReadsAKeyAttachedAfterTheStart)
{
    TemporaryDirectory directory;
    const fs::path image = directory.path() / "key.bin";
    const EnvironmentOverride imageVariable("EXAMPLE_KEY_IMAGE", image.string());
    KeyDriver::Loaded loaded = KeyDriver::load(EXAMPLE_DRIVER);
    ASSERT_NE(loaded.driver, nullptr) << loaded.message;

    std::string buffer(4, ' ');
    loaded.driver->read(1, 4, buffer.data());
    EXPECT_EQ(buffer, "    ");

    writeFile(image, "012345");
    loaded.driver->read(1, 4, buffer.data());
    EXPECT_EQ(buffer, "1234");
}

} // namespace
