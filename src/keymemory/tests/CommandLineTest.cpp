#include "CommandLine.h"

#include "CaseNames.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Action = CommandLine::Action;
using OptionalPath = std::optional<fs::path>;

struct ParseCase
{
    const char* name;
    std::vector<std::string> arguments; // UTF-8
    Action action;
    OptionalPath driver;
    OptionalPath image;
    std::string error;
};

void PrintTo(const ParseCase& c, std::ostream* os)
{
    *os << c.name;
}

class CommandLineParse : public ::testing::TestWithParam<ParseCase>
{
};

TEST_P(CommandLineParse, TakesTheKeyOrTheRequest)
{
    const ParseCase& c = GetParam();
    std::vector<const char*> argv;
    for (const std::string& argument : c.arguments)
        argv.push_back(argument.c_str());

    const CommandLine commandLine = parseCommandLine(argv);

    EXPECT_EQ(commandLine.action, c.action);
    EXPECT_EQ(commandLine.key.driver, c.driver);
    EXPECT_EQ(commandLine.key.image, c.image);
    EXPECT_EQ(commandLine.error, c.error);
}

const OptionalPath none;

OptionalPath path(const char* text)
{
    return fs::path(text);
}

// Characters outside every ANSI code page, which Windows keeps only in UTF-16: as UTF-8 text,
// and as the path that text names.
const std::string kAnyScript = "\u94a5\u5319/\u03ba\u03bb\u03b5\u03b9\u03b4\u03af.dll";
const fs::path kAnyScriptPath = u8"\u94a5\u5319/\u03ba\u03bb\u03b5\u03b9\u03b4\u03af.dll";

const ParseCase kParseCases[] = {
    {"Nothing", {}, Action::Run, none, none, ""},
    {"Driver", {"--key-driver", "/k/d.so"}, Action::Run, path("/k/d.so"), none, ""},
    {"DriverWithEquals", {"--key-driver=/k/d.so"}, Action::Run, path("/k/d.so"), none, ""},
    {"Image", {"--key-image", "k.img"}, Action::Run, none, path("k.img"), ""},
    {"ImageWithEquals", {"--key-image=k.img"}, Action::Run, none, path("k.img"), ""},
    {"Both",
     {"--key-image", "k.img", "--key-driver", "d.so"},
     Action::Run,
     path("d.so"),
     path("k.img"),
     ""},
    {"LastOneCounts",
     {"--key-driver", "a.so", "--key-driver=b.so"},
     Action::Run,
     path("b.so"),
     none,
     ""},
    {"PathInAnyScript", {"--key-driver", kAnyScript}, Action::Run, kAnyScriptPath, none, ""},
    {"PathThatLooksLikeAnOption", {"--key-image", "--help"}, Action::Run, none, path("--help"), ""},
    {"Help", {"--help"}, Action::ShowHelp, none, none, ""},
    {"HelpAfterAKey", {"--key-image", "k.img", "--help"}, Action::ShowHelp, none, none, ""},
    {"Version", {"--version"}, Action::ShowVersion, none, none, ""},
    {"UnknownOption",
     {"--key-drive", "d.so"},
     Action::Invalid,
     none,
     none,
     "unknown option --key-drive"},
    {"OptionGluedToMore",
     {"--key-imagefile=k.img"},
     Action::Invalid,
     none,
     none,
     "unknown option --key-imagefile=k.img"},
    {"QtsOwnOption",
     {"-platform", "offscreen"},
     Action::Invalid,
     none,
     none,
     "unknown option -platform"},
    {"Argument", {"k.img"}, Action::Invalid, none, none, "unexpected argument k.img"},
    {"NoPath", {"--key-driver"}, Action::Invalid, none, none, "--key-driver needs a path"},
    {"EmptyPath", {"--key-image", ""}, Action::Invalid, none, none, "--key-image needs a path"},
    {"EmptyPathWithEquals",
     {"--key-driver="},
     Action::Invalid,
     none,
     none,
     "--key-driver needs a path"},
};

INSTANTIATE_TEST_SUITE_P(Arguments, CommandLineParse, ::testing::ValuesIn(kParseCases),
                         CaseNamed());

TEST(CommandLineUsage, NamesTheInstalledDriverInUtf8)
{
    const std::string usage = helpText("tesmarin-upgrader", fs::path("/p/") / kAnyScriptPath);

    EXPECT_NE(usage.find("--key-driver PATH"), std::string::npos) << usage;
    EXPECT_NE(usage.find(", if there is one:\n  /p/" + kAnyScript + "\n"), std::string::npos)
        << usage;
}

} // namespace
