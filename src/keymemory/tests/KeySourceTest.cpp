/*
 * Checks which key source wins when several are on offer, and that the process environment yields
 * its values in UTF-8. Each table row becomes a set of variables, two options and perhaps a file
 * for the installed driver; these go to chooseKeySource, and the kind and path it returns are
 * compared with the row. The rows fix the order: driver option, image option, driver variable,
 * image variable, installed driver, then nothing.
 */
#include "KeySource.h"

#include "CaseNames.h"
#include "EnvironmentOverride.h"
#include "TemporaryDirectory.h"

#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <optional>
#include <ostream>
#include <string>

namespace {

namespace fs = std::filesystem;
using Kind = KeySource::Kind;

struct ChoiceCase
{
    const char* name;
    std::optional<fs::path> driverOption;
    std::optional<fs::path> imageOption;
    std::optional<std::string> driverVariable; // TESMARIN_KEY_DRIVER
    std::optional<std::string> imageVariable;  // TESMARIN_KEY_IMAGE
    bool installed;                            // a driver is installed beside the program
    KeySource expected;                        // "installed" stands for the installed driver
};

void PrintTo(const ChoiceCase& c, std::ostream* os)
{
    *os << c.name;
}

class KeySourceChoice : public ::testing::TestWithParam<ChoiceCase>
{
protected:
    TemporaryDirectory directory_;
};

TEST_P(KeySourceChoice, FollowsTheOrderOfPrecedence)
{
    const ChoiceCase& c = GetParam();
    // Stands in for the real environment, so variables set on the machine running the test cannot
    // sway a row.
    std::map<std::string, std::string> variables;
    // An unset variable gets no entry, while "" gets an entry with an empty value. The two reach
    // the chooser differently, yet the rows expect both to be passed over.
    if (c.driverVariable)
        variables["TESMARIN_KEY_DRIVER"] = *c.driverVariable;
    if (c.imageVariable)
        variables["TESMARIN_KEY_IMAGE"] = *c.imageVariable;
    const Environment environment = [&variables](const char* name) -> std::optional<std::string> {
        const auto found = variables.find(name);
        if (found == variables.end())
            return std::nullopt;
        return found->second;
    };
    // The path is handed over even when no file is created there. The row "Nothing" thus expects
    // no source although a path was given: the file has to exist to count.
    const fs::path installedDriver = directory_.path() / "keydriver.so";
    if (c.installed)
        std::ofstream(installedDriver) << "a driver";
    // A copy, because the row is const and the folder is known only while the test runs.
    KeySource expected = c.expected;
    if (expected.path == "installed")
        expected.path = installedDriver;

    const KeySource chosen =
        chooseKeySource({c.driverOption, c.imageOption}, environment, installedDriver);

    EXPECT_EQ(chosen.kind, expected.kind);
    EXPECT_EQ(chosen.path, expected.path);
}

// Both must stay above the table, which copies them: objects in one file are initialized in the
// order of their definition.
const KeySource none{};
const KeySource installed{Kind::Driver, "installed"};

// An option outranks a variable even across kinds: with image option "/o/key.img" and driver
// variable "/v/drv.so", the image is expected.
const ChoiceCase kChoiceCases[] = {
    {"Nothing", {}, {}, {}, {}, false, none},
    {"NothingButTheInstalledDriver", {}, {}, {}, {}, true, installed},
    {"ImageVariable", {}, {}, {}, "/v/key.img", true, {Kind::Image, "/v/key.img"}},
    {"DriverVariable", {}, {}, "/v/drv.so", {}, true, {Kind::Driver, "/v/drv.so"}},
    {"DriverVariableOverImageVariable",
     {},
     {},
     "/v/drv.so",
     "/v/key.img",
     true,
     {Kind::Driver, "/v/drv.so"}},
    {"EmptyVariablesNameNothing", {}, {}, "", "", true, installed},
    {"EmptyDriverVariableLeavesTheImage",
     {},
     {},
     "",
     "/v/key.img",
     false,
     {Kind::Image, "/v/key.img"}},
    {"ImageOption", {}, "/o/key.img", {}, {}, true, {Kind::Image, "/o/key.img"}},
    {"DriverOption", "/o/drv.so", {}, {}, {}, true, {Kind::Driver, "/o/drv.so"}},
    {"DriverOptionOverImageOption",
     "/o/drv.so",
     "/o/key.img",
     {},
     {},
     false,
     {Kind::Driver, "/o/drv.so"}},
    {"ImageOptionOverDriverVariable",
     {},
     "/o/key.img",
     "/v/drv.so",
     {},
     true,
     {Kind::Image, "/o/key.img"}},
    {"ImageOptionOverImageVariable",
     {},
     "/o/key.img",
     {},
     "/v/key.img",
     false,
     {Kind::Image, "/o/key.img"}},
    {"DriverOptionOverEverything",
     "/o/drv.so",
     "/o/key.img",
     "/v/drv.so",
     "/v/key.img",
     true,
     {Kind::Driver, "/o/drv.so"}},
    {"RelativeOptionKeptAsGiven", "drv.so", {}, {}, {}, false, {Kind::Driver, "drv.so"}},
    // Variables are UTF-8, whatever the platform keeps paths in.
    {"VariableInAnyScript",
     {},
     {},
     "/v/\u94a5\u5319-\u03ba\u03bb\u03b5\u03b9\u03b4\u03af.so",
     {},
     false,
     {Kind::Driver, fs::path(u8"/v/\u94a5\u5319-\u03ba\u03bb\u03b5\u03b9\u03b4\u03af.so")}},
};

INSTANTIATE_TEST_SUITE_P(Sources, KeySourceChoice, ::testing::ValuesIn(kChoiceCases), CaseNamed());

// An empty installed path leaves no candidate, so the result equals a default KeySource.
TEST(KeySourceChoice, NoInstalledDriverWhereTheProgramCannotTellItsOwnPlace)
{
    const Environment unset = [](const char*) -> std::optional<std::string> {
        return std::nullopt;
    };
    EXPECT_EQ(chooseKeySource({}, unset, fs::path()), KeySource{});
}

// The process's own environment, as the program's start reads it.
TEST(ProcessEnvironment, GivesAVariableInUtf8)
{
    const char* const name = "TESMARIN_TEST_VARIABLE";
    const std::string value = "/v/\u94a5\u5319-\u03ba\u03bb\u03b5\u03b9\u03b4\u03af.so";
    {
        const EnvironmentOverride set(name, value);
        EXPECT_EQ(processEnvironment(name), value);
    }
    // The override ended with the inner scope and put back the earlier state, so this holds only
    // if the variable was unset before the test.
    EXPECT_EQ(processEnvironment(name), std::nullopt);
}

} // namespace
