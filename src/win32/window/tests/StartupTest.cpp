// The program's start with a command line: --help and --version answered in a message box, a
// command line it cannot follow refused, a key driver that cannot be used reported once the
// window shows, which then works as with no key, and a driver that can, named or installed
// beside the program, read through.
#include "AsciiText.h"
#include "ChildVariable.h"
#include "RunningUpgrader.h"
#include "StartedProgram.h"
#include "TestFolder.h"
#include "Unit1Form.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <ostream>
#include <string>
#include <system_error>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct AnswerCase
{
    const char* name;
    const wchar_t* arguments;
    const wchar_t* text; // part of what the box says
    DWORD exitCode;
};

void PrintTo(const AnswerCase& c, std::ostream* os)
{
    *os << c.name;
}

class CommandLineAnswer : public ::testing::TestWithParam<AnswerCase>
{
};

// No console to print to: the answer is a message box, and the window never opens.
TEST_P(CommandLineAnswer, IsShownInAMessageBoxAndTheProgramEnds)
{
    const AnswerCase& c = GetParam();
    StartedProgram program(c.arguments);

    const HWND box = messageBoxOf(program.processId());
    ASSERT_NE(box, nullptr);
    const std::wstring texts = textsOf(box);
    EXPECT_NE(texts.find(c.text), std::wstring::npos) << "the box says: " << asciiText(texts);
    EXPECT_EQ(windowText(box), Unit1Form.caption);
    EXPECT_EQ(mainWindowOf(program.processId()), nullptr);
    SendMessageW(box, WM_COMMAND, IDOK, 0);
    EXPECT_EQ(program.exitCode(), c.exitCode);
}

INSTANTIATE_TEST_SUITE_P(
    Requests, CommandLineAnswer,
    ::testing::Values(
        AnswerCase{"Version", L"--version", L"tesmarin-upgrader " TESMARIN_VERSION, 0},
        // The place of the installed driver, beside the program.
        AnswerCase{"Help", L"--help", L"\\tesmarin-keydriver.dll", 0},
        AnswerCase{"HelpListsTheOptions", L"--help", L"--key-driver PATH", 0},
        // Laid out for a box: one option a line, and a paragraph as one line.
        AnswerCase{"HelpOneOptionALine", L"--help",
                   L"\n--key-image PATH: read a virtual key: the key image file at PATH\n", 0},
        AnswerCase{"HelpParagraphUnbroken", L"--help",
                   L"name a driver or an image. An option wins over a variable, and a driver "
                   L"over an image. When nothing names a key,",
                   0},
        AnswerCase{"UnknownOption", L"--key-drive x.dll", L"unknown option \"--key-drive\"", 2},
        AnswerCase{"EmptyArgument", L"\"\"", L"unexpected argument \"\"\n", 2},
        AnswerCase{"MissingPath", L"--key-image", L"--key-image needs a path", 2}),
    [](const auto& info) { return std::string(info.param.name); });

// The driver's path, in a folder named in characters outside every ANSI code page, reaches the
// program through its UTF-16 command line and its key host, and comes back in the message.
TEST(DriverFault, IsReportedOnceTheWindowShowsWhichThenWorksWithoutAKey)
{
    TestFolder folder;
    const fs::path driver = folder.path() / L"\u94a5\u5319\u9a71\u52a8" / L"driver.dll";
    fs::create_directories(driver.parent_path());
    fs::copy_file(programPath(L"TESMARIN_NO_READ_DRIVER"), driver);
    // A key image named too, which the driver wins over.
    const RunningUpgrader upgrader(programPath(L"TESMARIN_SAMPLE_KEY"),
                                   programPath(L"TESMARIN_UPGRADER"),
                                   L"--key-driver \"" + driver.wstring() + L"\"");

    const HWND box = messageBoxOf(upgrader.processId());
    ASSERT_NE(box, nullptr);
    const std::wstring texts = textsOf(box);
    EXPECT_NE(texts.find(L"The key driver " + driver.wstring() +
                         L" cannot be used: it does not export tesmarin_key_read."),
              std::wstring::npos)
        << "the box says: " << asciiText(texts);
    SendMessageW(box, WM_COMMAND, IDOK, 0);
    ASSERT_TRUE(waitFor([&] { return !IsWindow(box); }));

    // 读狗 reads as with no key, and the driver is not tried, nor reported, again.
    SendMessageW(upgrader.control(L"Edit2"), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"x"));
    upgrader.postClick(L"Button1");
    ASSERT_TRUE(waitFor([&] { return upgrader.text(L"Edit2") != L"x"; }));
    EXPECT_EQ(upgrader.text(L"Edit2"), L"     ");
    EXPECT_EQ(messageBoxOf(upgrader.processId(), std::chrono::milliseconds(0)), nullptr);
}

// What the window shows after a read: each control's text, and each check box's check. A
// driver's read ends in the background, with the key number the sample key carries.
std::vector<std::wstring> shownAfterRead(const RunningUpgrader& upgrader)
{
    upgrader.click(L"Button1");
    waitFor([&] { return upgrader.text(L"Edit2") == L" T0417"; });
    std::vector<std::wstring> shown;
    for (const ControlDescription& control : Unit1Form.controls) {
        const std::wstring value = control.kind == ControlKind::CheckBox
                                       ? (upgrader.checked(control.name) ? L"checked" : L"clear")
                                       : upgrader.text(control.name);
        shown.push_back(std::wstring(control.name) + L": " + value);
    }
    return shown;
}

// The sample key read as a virtual key: what a driver serving the same image must show.
const std::vector<std::wstring>& sampleRecordShown()
{
    static const std::vector<std::wstring> shown =
        shownAfterRead(RunningUpgrader(programPath(L"TESMARIN_SAMPLE_KEY")));
    return shown;
}

TEST(Driver, NamedInTheEnvironmentShowsTheRecordItServes)
{
    const ChildVariable driver(L"TESMARIN_KEY_DRIVER", programPath(L"TESMARIN_EXAMPLE_DRIVER"));
    const ChildVariable image(L"EXAMPLE_KEY_IMAGE", programPath(L"TESMARIN_SAMPLE_KEY"));

    const std::vector<std::wstring> shown = shownAfterRead(RunningUpgrader(L""));

    EXPECT_EQ(shown, sampleRecordShown());
    EXPECT_NE(std::find(shown.begin(), shown.end(), L"Edit2:  T0417"), shown.end());
}

TEST(Driver, NamedOnTheCommandLineShowsTheRecordItServes)
{
    const ChildVariable image(L"EXAMPLE_KEY_IMAGE", programPath(L"TESMARIN_SAMPLE_KEY"));
    const RunningUpgrader upgrader(L"", programPath(L"TESMARIN_UPGRADER"),
                                   L"--key-driver \"" + programPath(L"TESMARIN_EXAMPLE_DRIVER") +
                                       L"\"");

    EXPECT_EQ(shownAfterRead(upgrader), sampleRecordShown());
}

// A distributor's driver, installed under its fixed name in the program's folder, serves the
// program started with nothing naming a key, as from the Start menu.
TEST(Driver, InstalledBesideTheProgramIsUsedWhenNothingNamesAKey)
{
    TestFolder folder;
    const fs::path program = folder.path() / L"tesmarin-upgrader.exe";
    fs::copy_file(programPath(L"TESMARIN_UPGRADER"), program);
    fs::copy_file(programPath(L"TESMARIN_KEY_HOST"), folder.path() / L"tesmarin-keyhost.exe");
    fs::copy_file(programPath(L"TESMARIN_EXAMPLE_DRIVER"),
                  folder.path() / L"tesmarin-keydriver.dll");
    const ChildVariable image(L"EXAMPLE_KEY_IMAGE", programPath(L"TESMARIN_SAMPLE_KEY"));

    EXPECT_EQ(shownAfterRead(RunningUpgrader(L"", program.wstring())), sampleRecordShown());
}

} // namespace
