#include "CommandLine.h"

#include "CaseNames.h"

#include <algorithm>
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

    const CommandLine commandLine = parseCommandLine(argv, Language::English);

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
     "unknown option \"--key-drive\""},
    {"OptionGluedToMore",
     {"--key-imagefile=k.img"},
     Action::Invalid,
     none,
     none,
     "unknown option \"--key-imagefile=k.img\""},
    {"QtsOwnOption",
     {"-platform", "offscreen"},
     Action::Invalid,
     none,
     none,
     "unknown option \"-platform\""},
    {"Argument", {"k.img"}, Action::Invalid, none, none, "unexpected argument \"k.img\""},
    // What was typed is quoted, so that an empty argument shows.
    {"EmptyArgument", {""}, Action::Invalid, none, none, "unexpected argument \"\""},
    {"BlankArgument", {" "}, Action::Invalid, none, none, "unexpected argument \" \""},
    // Nor can what was typed break the message's line or speak to the terminal.
    {"ArgumentWithControlCharacters",
     {"k\n.img\x1b[2J"},
     Action::Invalid,
     none,
     none,
     "unexpected argument \"k\\n.img\\x1b[2J\""},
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

struct ChineseError
{
    const char* name;
    std::vector<std::string> arguments;
    std::string error;
};

void PrintTo(const ChineseError& c, std::ostream* os)
{
    *os << c.name;
}

class CommandLineChinese : public ::testing::TestWithParam<ChineseError>
{
};

TEST_P(CommandLineChinese, SaysWhatIsWrongInChinese)
{
    std::vector<const char*> argv;
    for (const std::string& argument : GetParam().arguments)
        argv.push_back(argument.c_str());
    EXPECT_EQ(parseCommandLine(argv, Language::Chinese).error, GetParam().error);
}

INSTANTIATE_TEST_SUITE_P(
    Arguments, CommandLineChinese,
    ::testing::Values(ChineseError{"UnknownOption", {"--kye"}, "未知的选项 \"--kye\""},
                      ChineseError{"EmptyArgument", {""}, "多余的参数 \"\""},
                      ChineseError{"NoPath", {"--key-image"}, "--key-image 需要一个路径"}),
    CaseNamed());

struct HelpCase
{
    const char* name;
    HelpLayout layout;
    Language language;
    std::vector<std::string> lines; // each must be a whole line of the help
    std::size_t widest;             // columns a line may take in a terminal; 0: any
    ProgramHelp page = {};
};

// A program's own page: the command line reader's.
const ProgramHelp kReaderPage{
    .summary = MessageId::ReaderHelpSummary,
    .options = {{"--json", MessageId::ReaderHelpJson}},
    .statuses = {{0, MessageId::ReaderExitComplete}, {4, MessageId::ReaderExitDriverFault}},
};

void PrintTo(const HelpCase& c, std::ostream* os)
{
    *os << c.name;
}

// The lines of `text`, each without its line break.
std::vector<std::string> linesOf(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(text.substr(start, end - start));
    return lines;
}

// Columns a line takes in a terminal: Chinese characters take two.
std::size_t columns(const std::string& line)
{
    std::size_t width = 0;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const auto byte = static_cast<unsigned char>(line[i]);
        if (byte >= 0xE0) {
            width += 2;
            i += 2;
        } else if ((byte & 0xC0) != 0x80) {
            ++width;
        }
    }
    return width;
}

const HelpCase kHelpCases[] = {
    {"TerminalEnglish",
     HelpLayout::Terminal,
     Language::English,
     {"Usage: tesmarin-upgrader [OPTION]...",
      "  --key-driver PATH  read the key through the key driver library at PATH",
      "  --version          show the version and exit",
      "The program looks for it at:", "  /p/" + kAnyScript},
     79},
    {"TerminalChinese",
     HelpLayout::Terminal,
     Language::Chinese,
     {"用法：tesmarin-upgrader [选项]...",
      "  --key-image 路径   读取虚拟加密狗：位于“路径”的加密狗映像文件",
      "  --help             显示此帮助并退出", "  /p/" + kAnyScript},
     79},
    // A box breaks its own lines: each paragraph and each option is one line.
    {"BoxEnglish",
     HelpLayout::Box,
     Language::English,
     {"--key-driver PATH: read the key through the key driver library at PATH",
      "--help: show this help and exit",
      "Without an option, the variables TESMARIN_KEY_DRIVER and TESMARIN_KEY_IMAGE name a driver "
      "or an image. An option wins over a variable, and a driver over an image. When nothing names "
      "a key, the key driver installed beside the program is used, if there is one.",
      "/p/" + kAnyScript},
     0},
    {"BoxChinese",
     HelpLayout::Box,
     Language::Chinese,
     {"--version：显示版本并退出",
      "未给出选项时，由环境变量 TESMARIN_KEY_DRIVER 和 TESMARIN_KEY_IMAGE "
      "指定驱动或映像。选项优先于环境变量，驱动优先于映像。若都未指定加密狗，则使用安装在程序旁的加"
      "密狗驱动（如果有）。",
      "程序在此处查找该驱动："},
     0},
    // A long meaning of a status goes on under itself.
    {"TerminalProgramPage",
     HelpLayout::Terminal,
     Language::English,
     {"Reads the record stored on a Tesmarin hardware key once and prints it.",
      "  --json             print the record as one JSON object",
      "  --key-image PATH   read a virtual key: the key image file at PATH",
      "Exit status:", "  0  every read succeeded",
      "  4  the key driver cannot be used, or failed during the reads (timed out or",
      "     crashed in its host)"},
     79,
     kReaderPage},
    {"BoxProgramPage",
     HelpLayout::Box,
     Language::Chinese,
     {"--json：以一个 JSON 对象打印记录", "退出状态：", "0：每次读取都成功",
      "4：加密狗驱动无法使用，或在读取期间失败（在其宿主程序中超时或崩溃）"},
     0,
     kReaderPage},
};

class CommandLineHelp : public ::testing::TestWithParam<HelpCase>
{
};

TEST_P(CommandLineHelp, IsLaidOutForWhereItIsShown)
{
    const HelpCase& c = GetParam();
    const std::string help = helpText("tesmarin-upgrader", fs::path("/p/") / kAnyScriptPath,
                                      c.layout, c.language, c.page);
    const std::vector<std::string> lines = linesOf(help);

    ASSERT_EQ(help.back(), '\n');
    for (const std::string& expected : c.lines)
        EXPECT_NE(std::find(lines.begin(), lines.end(), expected), lines.end())
            << "no line \"" << expected << "\" in\n"
            << help;
    if (c.widest != 0) {
        for (const std::string& line : lines)
            EXPECT_LE(columns(line), c.widest) << line;
    }
}

INSTANTIATE_TEST_SUITE_P(Layouts, CommandLineHelp, ::testing::ValuesIn(kHelpCases), CaseNamed());

TEST(CommandLineHelpWithoutPlace, SaysNothingOfWhereItLooks)
{
    const std::string help = helpText("p", {}, HelpLayout::Terminal, Language::English);
    EXPECT_EQ(help.find("looks for it"), std::string::npos) << help;
}

TEST(CommandLineHelpPages, ListAProgramsOwnOptionsFirstAndOnlyItsStatuses)
{
    const std::string window = helpText("p", {}, HelpLayout::Terminal, Language::English);
    const std::string reader =
        helpText("p", {}, HelpLayout::Terminal, Language::English, kReaderPage);

    EXPECT_EQ(window.find("--json"), std::string::npos) << window;
    EXPECT_EQ(window.find("Exit status"), std::string::npos) << window;
    EXPECT_LT(reader.find("--json"), reader.find("--key-driver")) << reader;
    EXPECT_EQ(reader.find("  1  "), std::string::npos) << reader;
}

TEST(CommandLineVersion, NamesTheProgram)
{
    EXPECT_EQ(versionText().rfind("tesmarin-upgrader ", 0), 0u) << versionText();
    EXPECT_EQ(versionText("tesmarin-read").rfind("tesmarin-read ", 0), 0u)
        << versionText("tesmarin-read");
}

} // namespace
