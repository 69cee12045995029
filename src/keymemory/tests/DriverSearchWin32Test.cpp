#include "KeyDriver.h"
#include "TemporaryDirectory.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>

namespace {

namespace fs = std::filesystem;

// A driver that needs a helper DLL, in a folder of its own, run with a working folder where
// another DLL of the helper's name has been planted. Windows' usual search looks in the working
// folder and never in the driver's own: a loader that kept it would run the planted code.
class DriverSearch : public ::testing::Test
{
protected:
    DriverSearch()
    {
        fs::create_directory(driverFolder_);
        fs::copy_file(HELPED_DRIVER, driver_);
        fs::copy_file(PLANTED_HELPER, directory_.path() / helperName_);
        fs::current_path(directory_.path());
    }
    ~DriverSearch() override { fs::current_path(previous_); }

    // What a read through the driver delivers: the mark of the helper that was loaded.
    static std::string readMark(KeyDriver& driver)
    {
        std::string buffer(4, ' ');
        driver.read(0, 4, buffer.data());
        return buffer;
    }

    const fs::path previous_ = fs::current_path();
    TemporaryDirectory directory_;
    const fs::path driverFolder_ = directory_.path() / "driver";
    const fs::path driver_ = driverFolder_ / fs::path(HELPED_DRIVER).filename();
    const fs::path helperName_ = fs::path(DRIVER_HELPER).filename();
};

TEST_F(DriverSearch, LoadsTheHelperBesideTheDriverAndNotThePlantedOne)
{
    fs::copy_file(DRIVER_HELPER, driverFolder_ / helperName_);

    KeyDriver::Loaded loaded = KeyDriver::load(driver_);

    ASSERT_NE(loaded.driver, nullptr) << loaded.message;
    EXPECT_EQ(readMark(*loaded.driver), "rrrr");
}

TEST_F(DriverSearch, RefusesTheDriverWhenOnlyThePlantedHelperIsThere)
{
    KeyDriver::Loaded loaded = KeyDriver::load(driver_);

    EXPECT_EQ(loaded.driver, nullptr);
    EXPECT_EQ(loaded.fault, DriverFault::NotALibrary);
    // ERROR_MOD_NOT_FOUND: the helper was looked for and not found.
    EXPECT_NE(loaded.message.find(", error 126)"), std::string::npos) << loaded.message;
}

} // namespace
