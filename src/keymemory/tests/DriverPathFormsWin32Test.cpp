#include "KeyDriver.h"
#include "KeySource.h"
#include "PathText.h"
#include "TemporaryDirectory.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <ostream>
#include <string>
#include <system_error>

namespace {

namespace fs = std::filesystem;

const std::wstring kServer = L"tesmarin-test";

// Where the cases' drivers lie: a local folder, and a network share \\tesmarin-test\<share> in
// front of a folder of its own. Wine serves \\server\share from dosdevices\unc\server\share in
// its prefix. The share's own name is also a folder at the root of the working folder's drive,
// with a driver in it: a loader that took \\server\share\... for a path on the current drive
// would find that one.
class DriverPathForms : public ::testing::Test
{
public:
    std::wstring share() const { return L"\\\\" + kServer + L"\\" + shareName_; }
    std::wstring literalShare() const { return L"\\\\?\\UNC\\" + kServer + L"\\" + shareName_; }
    std::wstring local() const { return local_.path().native(); }
    std::wstring localWithSlashes() const
    {
        std::wstring path = local();
        std::replace(path.begin(), path.end(), L'\\', L'/');
        return path;
    }

protected:
    void SetUp() override
    {
        const std::optional<std::string> prefix = processEnvironment("WINEPREFIX");
        if (!prefix)
            GTEST_SKIP() << "a network share is made for the test only under Wine";
        shareName_ = local_.path().filename().native();
        shareFolder_ =
            (fs::path(L"Z:") / pathFromText(*prefix) / "dosdevices" / "unc" / kServer / shareName_)
                .make_preferred();
        decoyFolder_ = local_.path().root_path() / kServer / shareName_;
        fs::create_directories(shareFolder_);
        fs::create_directories(decoyFolder_);
        fs::create_directory(local_.path() / "sub");
        for (const fs::path& folder : {local_.path(), shareFolder_, decoyFolder_})
            fs::copy_file(COMPLETE_DRIVER, folder / "d.dll");
        fs::copy_file(COMPLETE_DRIVER, decoyFolder_ / "absent.dll");
        fs::current_path(local_.path());
    }

    void TearDown() override
    {
        fs::current_path(previous_);
        std::error_code ignored;
        if (!shareName_.empty()) {
            fs::remove_all(shareFolder_, ignored);
            fs::remove_all(decoyFolder_.parent_path(), ignored);
        }
    }

    const fs::path previous_ = fs::current_path();
    TemporaryDirectory local_;
    std::wstring shareName_;
    fs::path shareFolder_;
    fs::path decoyFolder_;
};

using Place = std::function<std::wstring(const DriverPathForms&)>;

enum class Outcome
{
    Loads,
    Missing,
    Device,
};

struct FormCase
{
    const char* name;
    // The path as the user gives it, and as the program must name it, from the fixture's places.
    Place given;
    Place shown;
    Outcome outcome;
    const char* device; // the device named in the message
};

void PrintTo(const FormCase& c, std::ostream* os)
{
    *os << c.name;
}

class DriverPathForm : public DriverPathForms, public ::testing::WithParamInterface<FormCase>
{
};

// A path in one of the fixture's folders.
Place at(std::wstring (DriverPathForms::*folder)() const, std::wstring before, std::wstring after)
{
    return [=](const DriverPathForms& fixture) { return before + (fixture.*folder)() + after; };
}

Place text(std::wstring path)
{
    return [path](const DriverPathForms&) { return path; };
}

const FormCase kFormCases[] = {
    {"DrivePath", at(&DriverPathForms::local, L"", L"\\d.dll"),
     at(&DriverPathForms::local, L"", L"\\d.dll"), Outcome::Loads, ""},
    {"DrivePathWithForwardSlashes", at(&DriverPathForms::localWithSlashes, L"", L"/d.dll"),
     at(&DriverPathForms::local, L"", L"\\d.dll"), Outcome::Loads, ""},
    {"LiteralDrivePath", at(&DriverPathForms::local, L"\\\\?\\", L"\\d.dll"),
     at(&DriverPathForms::local, L"\\\\?\\", L"\\d.dll"), Outcome::Loads, ""},
    {"DeviceNamespaceDrivePath", at(&DriverPathForms::local, L"\\\\.\\", L"\\d.dll"),
     at(&DriverPathForms::local, L"\\\\.\\", L"\\d.dll"), Outcome::Loads, ""},
    {"DeviceNamespaceDrivePathWithSteps",
     at(&DriverPathForms::local, L"\\\\.\\", L"\\sub\\..\\d.dll"),
     at(&DriverPathForms::local, L"\\\\.\\", L"\\d.dll"), Outcome::Loads, ""},
    {"NetworkPath", at(&DriverPathForms::share, L"", L"\\d.dll"),
     at(&DriverPathForms::share, L"", L"\\d.dll"), Outcome::Loads, ""},
    {"LiteralNetworkPath", at(&DriverPathForms::literalShare, L"", L"\\d.dll"),
     at(&DriverPathForms::literalShare, L"", L"\\d.dll"), Outcome::Loads, ""},
    {"MissingLiteralDrivePath", at(&DriverPathForms::local, L"\\\\?\\", L"\\absent.dll"),
     at(&DriverPathForms::local, L"\\\\?\\", L"\\absent.dll"), Outcome::Missing, ""},
    {"MissingDeviceNamespaceDrivePath", at(&DriverPathForms::local, L"\\\\.\\", L"\\absent.dll"),
     at(&DriverPathForms::local, L"\\\\.\\", L"\\absent.dll"), Outcome::Missing, ""},
    // The same path on the current drive holds a driver, which must not be taken instead.
    {"MissingOnTheShare", at(&DriverPathForms::share, L"", L"\\absent.dll"),
     at(&DriverPathForms::share, L"", L"\\absent.dll"), Outcome::Missing, ""},
    {"MissingOnTheShareInLiteralForm", at(&DriverPathForms::literalShare, L"", L"\\absent.dll"),
     at(&DriverPathForms::literalShare, L"", L"\\absent.dll"), Outcome::Missing, ""},
    {"UnknownServer", text(L"\\\\tesmarin-absent\\share\\d.dll"),
     text(L"\\\\tesmarin-absent\\share\\d.dll"), Outcome::Missing, ""},
    {"DeviceName", text(L"NUL"), text(L"NUL"), Outcome::Device, "NUL"},
    {"SerialPortName", text(L"COM1"), text(L"COM1"), Outcome::Device, "COM1"},
    {"DeviceNamespaceSerialPort", text(L"\\\\.\\COM1"), text(L"\\\\.\\COM1"), Outcome::Device,
     "COM1"},
    {"LiteralSerialPort", text(L"\\\\?\\COM1"), text(L"\\\\?\\COM1"), Outcome::Device, "COM1"},
    {"Pipe", text(L"\\\\.\\pipe\\tesmarin"), text(L"\\\\.\\pipe\\tesmarin"), Outcome::Device,
     "pipe\\tesmarin"},
};

// Each form loads exactly the file it names, or the message names the path as it was given.
TEST_P(DriverPathForm, LoadsTheFileNamedOrNamesThePathAsGiven)
{
    const FormCase& c = GetParam();
    const fs::path given = c.given(*this);
    const std::string shown = pathText(c.shown(*this));

    KeyDriver::Loaded loaded = KeyDriver::load(given);

    switch (c.outcome) {
    case Outcome::Loads: {
        ASSERT_NE(loaded.driver, nullptr) << loaded.message;
        EXPECT_EQ(pathText(loaded.driver->path()), shown);
        std::string buffer(4, ' ');
        loaded.driver->read(0, 4, buffer.data());
        EXPECT_EQ(buffer, "dddd");
        break;
    }
    case Outcome::Missing:
        EXPECT_EQ(loaded.driver, nullptr);
        EXPECT_EQ(loaded.fault, DriverFault::Missing);
        EXPECT_EQ(loaded.message, "The key driver " + shown +
                                      " cannot be used: there is no file at this path. Check the "
                                      "path, or install the key vendor's runtime.");
        break;
    case Outcome::Device:
        EXPECT_EQ(loaded.driver, nullptr);
        EXPECT_EQ(loaded.fault, DriverFault::NotALibrary);
        EXPECT_EQ(loaded.message, "The key driver " + shown +
                                      " cannot be used: it is not a shared library this system "
                                      "can load (it is the device " +
                                      c.device +
                                      ", not a file). Check that the path names the driver, or "
                                      "install the key vendor's runtime it needs.");
        break;
    }
}

INSTANTIATE_TEST_SUITE_P(Forms, DriverPathForm, ::testing::ValuesIn(kFormCases),
                         [](const ::testing::TestParamInfo<FormCase>& info) {
                             return std::string(info.param.name);
                         });

// A program started from a share finds the driver installed beside it there.
TEST_F(DriverPathForms, ChoosesADriverInstalledOnTheShare)
{
    const fs::path installed = share() + L"\\d.dll";

    const KeySource source = chooseKeySource(
        {}, [](const char*) { return std::nullopt; }, installed);

    EXPECT_EQ(source, (KeySource{KeySource::Kind::Driver, installed}));
}

} // namespace
