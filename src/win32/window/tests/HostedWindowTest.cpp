// The program over a key driver that misbehaves, as the operator sees it: a window that
// appears and keeps answering, one message that names the driver and what happened, a next
// read that works, and 退出 or the close box that end the program and its key host at once.
#include "AsciiText.h"
#include "ChildVariable.h"
#include "HostFault.h"
#include "Message.h"
#include "RunningUpgrader.h"
#include "TestFolder.h"
#include "Utf8Win32.h"

#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <tlhelp32.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono;

// How soon the program and its host end once asked.
constexpr milliseconds endingBound = seconds(1);

// The misbehaving driver, named on the command line as a user would name it.
std::wstring driverPath()
{
    return fs::path(programPath(L"TESMARIN_MISBEHAVING_DRIVER")).make_preferred().wstring();
}

// The program over the misbehaving driver, which serves a copy of the sample key and does
// `mischief` once: the first time it strikes it leaves a marker file, and a fresh host after
// that finds the marker and behaves. The driver's settings reach the host through the
// program's environment.
class MisbehavingDriver
{
public:
    explicit MisbehavingDriver(const wchar_t* mischief, const wchar_t* address = L"")
        : m_mischief(L"MISCHIEF", mischief), m_address(L"MISCHIEF_ADDRESS", address),
          m_image(L"MISCHIEF_KEY_IMAGE", image().wstring()),
          m_once(L"MISCHIEF_ONCE", marker().wstring()), m_delay(L"MISCHIEF_DELAY_MS", L"200")
    {
        fs::copy_file(programPath(L"TESMARIN_SAMPLE_KEY"), image());
    }

    fs::path image() const { return m_folder.path() / L"key.img"; }
    // There once the mischief has struck.
    fs::path marker() const { return m_folder.path() / L"struck"; }

    // Starts the program with the driver named on its command line.
    RunningUpgrader start() const
    {
        return RunningUpgrader(L"", programPath(L"TESMARIN_UPGRADER"),
                               L"--key-driver \"" + driverPath() + L"\"");
    }

private:
    TestFolder m_folder;
    ChildVariable m_mischief;
    ChildVariable m_address;
    ChildVariable m_image;
    ChildVariable m_once;
    ChildVariable m_delay;
};

// When `process` started, in 100 ns ticks; 0 when that cannot be told.
ULONGLONG startOf(HANDLE process)
{
    FILETIME created{}, exited{}, kernel{}, user{};
    if (!GetProcessTimes(process, &created, &exited, &kernel, &user))
        return 0;
    return (ULONGLONG(created.dwHighDateTime) << 32) | created.dwLowDateTime;
}

// The processes that `parent` started and that still run: the program's key host. A process
// that names `parent`'s number as its parent but started before it was started by an earlier
// process of that number, which Wine hands out again at once: a host of an earlier test.
std::vector<HANDLE> childrenOf(DWORD parent)
{
    std::vector<HANDLE> children;
    const HANDLE parentProcess = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, parent);
    const ULONGLONG parentStart = parentProcess != nullptr ? startOf(parentProcess) : 0;
    if (parentProcess != nullptr)
        CloseHandle(parentProcess);
    const HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    PROCESSENTRY32W entry{};
    entry.dwSize = sizeof entry;
    for (BOOL more = Process32FirstW(snapshot, &entry); more;
         more = Process32NextW(snapshot, &entry)) {
        if (entry.th32ParentProcessID != parent)
            continue;
        const HANDLE child = OpenProcess(SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION, FALSE,
                                         entry.th32ProcessID);
        if (child == nullptr)
            continue;
        if (startOf(child) < parentStart)
            CloseHandle(child);
        else
            children.push_back(child);
    }
    CloseHandle(snapshot);
    return children;
}

// Whether the window's thread answers a message within a second, as one that paints does.
bool answers(HWND window)
{
    DWORD_PTR result = 0;
    return SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 1000, &result) != 0;
}

void setText(const RunningUpgrader& upgrader, const wchar_t* name, const wchar_t* text)
{
    SendMessageW(upgrader.control(name), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text));
}

// A click of the mouse on a button, as the operator's: it goes through the program's message
// loop as input, where BM_CLICK does not.
void mouseClick(const RunningUpgrader& upgrader, const wchar_t* name)
{
    const HWND button = upgrader.control(name);
    PostMessageW(button, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    PostMessageW(button, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
}

// A fault as the program describes it, in the user's language: the test runs under the
// program's locale, so the same messages speak the same language here.
struct FaultCase
{
    const char* name;
    const wchar_t* mischief;
    bool openFails; // the open fails, before any read
    HostFault::Kind kind;
    HostFault::Step step;
    std::function<std::string()> detail; // how the host ended, or where the driver overran
    milliseconds limit;
};

std::string endedWithException(const char* code, MessageId name)
{
    return message(MessageId::HostEndedException, {code, message(name)});
}

std::string exitedWithStatus(const char* status)
{
    return message(MessageId::HostEndedStatus, {status});
}

std::string overranBy(std::uint32_t bytes)
{
    return overrunPlace(bytes, 10, 29);
}

void PrintTo(const FaultCase& c, std::ostream* os)
{
    *os << c.name;
}

class DriverMisbehaves : public testing::TestWithParam<FaultCase>
{
};

// The read at address 29 (the record date) fails; the key number, read before it, stands.
TEST_P(DriverMisbehaves, IsToldOnceAndTheNextReadWorks)
{
    const FaultCase& c = GetParam();
    const MisbehavingDriver driver(c.mischief, c.openFails ? L"" : L"29");
    const RunningUpgrader upgrader = driver.start();
    if (!c.openFails)
        upgrader.postClick(L"Button1");

    const HWND box = messageBoxOf(upgrader.processId());
    ASSERT_NE(box, nullptr);
    const std::wstring expected =
        fromUtf8(describe(HostFault{c.kind, c.step, fs::path(driverPath()), c.detail(), c.limit}));
    EXPECT_NE(textsOf(box).find(expected), std::wstring::npos)
        << "the box says: " << asciiText(textsOf(box)) << "\nexpected: " << asciiText(expected);
    EXPECT_EQ(GetWindow(box, GW_OWNER), upgrader.form());
    EXPECT_EQ(upgrader.text(L"Edit2"), c.openFails ? L"" : L" T0417");
    SendMessageW(box, WM_COMMAND, IDOK, 0);
    ASSERT_TRUE(waitFor([&] { return !IsWindow(box); }));

    // A fresh host reads the whole key, and nothing more is said.
    setText(upgrader, L"Edit2", L"");
    upgrader.postClick(L"Button1");
    ASSERT_TRUE(waitFor([&] { return upgrader.text(L"Edit2") == L" T0417"; }));
    EXPECT_EQ(upgrader.date(L"datatime"), 2024y / June / 18d);
    EXPECT_EQ(messageBoxOf(upgrader.processId(), milliseconds(0)), nullptr);
    upgrader.postClick(L"BitBtn1");
    EXPECT_EQ(upgrader.exitCode(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Window, DriverMisbehaves,
    testing::Values(FaultCase{"crash",
                              L"crash",
                              false,
                              HostFault::Kind::Ended,
                              HostFault::Step::Read,
                              [] {
                                  return endedWithException("0xC0000005",
                                                            MessageId::ExceptionAccessViolation);
                              },
                              {}},
                    FaultCase{"abort",
                              L"abort",
                              false,
                              HostFault::Kind::Ended,
                              HostFault::Step::Read,
                              [] { return exitedWithStatus("3"); },
                              {}},
                    FaultCase{"exitZero",
                              L"exit",
                              false,
                              HostFault::Kind::Ended,
                              HostFault::Step::Read,
                              [] { return exitedWithStatus("0"); },
                              {}},
                    FaultCase{"overrun16",
                              L"overrun-16",
                              false,
                              HostFault::Kind::Overrun,
                              HostFault::Step::Read,
                              [] { return overranBy(16); },
                              {}},
                    FaultCase{"overrun64",
                              L"overrun-64",
                              false,
                              HostFault::Kind::Overrun,
                              HostFault::Step::Read,
                              [] { return overranBy(64); },
                              {}},
                    FaultCase{"overrun4096",
                              L"overrun-4096",
                              false,
                              HostFault::Kind::Overrun,
                              HostFault::Step::Read,
                              [] { return overranBy(4096); },
                              {}},
                    FaultCase{"overrunOneByte",
                              L"overrun-1",
                              false,
                              HostFault::Kind::Overrun,
                              HostFault::Step::Read,
                              [] { return overranBy(1); },
                              {}},
                    FaultCase{"overrunPastTheGuard",
                              L"overrun-9000",
                              false,
                              HostFault::Kind::Overrun,
                              HostFault::Step::Read,
                              [] { return overranBy(9000); },
                              {}},
                    FaultCase{"forgedFrames",
                              L"forge-frames",
                              false,
                              HostFault::Kind::Garbled,
                              HostFault::Step::Read,
                              [] { return std::string(); },
                              {}},
                    FaultCase{"channelGarbage",
                              L"channel-garbage",
                              false,
                              HostFault::Kind::Garbled,
                              HostFault::Step::Read,
                              [] { return std::string(); },
                              {}},
                    FaultCase{"readHangs", L"read-hangs", false, HostFault::Kind::TimedOut,
                              HostFault::Step::Read, [] { return std::string(); }, seconds(2)},
                    // The window appeared before: starting the program waits for it.
                    FaultCase{"openHangs", L"open-hangs", true, HostFault::Kind::TimedOut,
                              HostFault::Step::Open, [] { return std::string(); }, seconds(5)}),
    [](const auto& info) { return std::string(info.param.name); });

enum class Before
{
    Nothing,     // the driver hangs in its open, as the window shows
    PendingRead, // a read hangs
    ReadDone,    // a read went through, and the driver hangs in its close
};

struct EndingCase
{
    const char* name;
    const wchar_t* mischief;
    Before before;
    bool closeBox; // the close box, or 退出
};

void PrintTo(const EndingCase& c, std::ostream* os)
{
    *os << c.name;
}

class HangingDriver : public testing::TestWithParam<EndingCase>
{
};

TEST_P(HangingDriver, LetsThePromptEndingEndTheProgramAndItsHostWithStatusZero)
{
    const EndingCase& c = GetParam();
    const MisbehavingDriver driver(c.mischief, L"10");
    const RunningUpgrader upgrader = driver.start();
    if (c.before != Before::Nothing)
        upgrader.postClick(L"Button1");
    if (c.before == Before::ReadDone)
        ASSERT_TRUE(waitFor([&] { return upgrader.text(L"Edit2") == L" T0417"; }));
    else
        ASSERT_TRUE(waitFor([&] { return fs::exists(driver.marker()); }))
            << "the driver never began to hang";
    EXPECT_TRUE(answers(upgrader.form()));
    const std::vector<HANDLE> hosts = childrenOf(upgrader.processId());
    ASSERT_EQ(hosts.size(), 1u);

    const auto asked = steady_clock::now();
    if (c.closeBox)
        PostMessageW(upgrader.form(), WM_SYSCOMMAND, SC_CLOSE, 0);
    else
        upgrader.postClick(L"BitBtn1");
    const HANDLE both[] = {upgrader.process(), hosts[0]};
    const bool ended = WaitForMultipleObjects(2, both, TRUE, 10000) == WAIT_OBJECT_0;
    const auto took = duration_cast<milliseconds>(steady_clock::now() - asked);
    EXPECT_TRUE(ended) << "the program and its host did not both end";
    EXPECT_LT(took, endingBound) << took.count() << " ms";
    EXPECT_EQ(upgrader.exitCode(), 0u);
    CloseHandle(hosts[0]);
}

INSTANTIATE_TEST_SUITE_P(
    Window, HangingDriver,
    testing::Values(EndingCase{"healthyDriverExitButton", L"", Before::ReadDone, false},
                    EndingCase{"readHangsExitButton", L"read-hangs", Before::PendingRead, false},
                    EndingCase{"readHangsCloseBox", L"read-hangs", Before::PendingRead, true},
                    EndingCase{"openHangsExitButton", L"open-hangs", Before::Nothing, false},
                    EndingCase{"closeHangsExitButton", L"close-hangs", Before::ReadDone, false},
                    EndingCase{"closeHangsCloseBox", L"close-hangs", Before::ReadDone, true}),
    [](const auto& info) { return std::string(info.param.name); });

// Ten reads of 200 ms each: the read command takes two seconds.
TEST(PendingRead, TakesNoOtherInputAndQueuesNoFurtherRead)
{
    const MisbehavingDriver driver(L"slow-reads");
    const RunningUpgrader upgrader = driver.start();
    setText(upgrader, L"Edit2", L"x");
    const int member = upgrader.itemIndex(L"FlatComboBox3");

    // 取消 is clicked while the read is pending; a message after it, which is no input, tells
    // when the program has seen the click.
    upgrader.postClick(L"Button1");
    mouseClick(upgrader, L"BitBtn2");
    upgrader.postClick(L"Button1");
    upgrader.postClick(L"Button1");
    PostMessageW(upgrader.control(L"FlatComboBox3"), CB_SETCURSEL, 1 - member, 0);
    ASSERT_TRUE(waitFor([&] { return upgrader.itemIndex(L"FlatComboBox3") != member; }));
    EXPECT_TRUE(answers(upgrader.form()));
    EXPECT_EQ(upgrader.text(L"Edit2"), L"x")
        << "取消 acted, or a field changed, while the read was pending";

    ASSERT_TRUE(waitFor([&] { return upgrader.text(L"Edit2") == L" T0417"; }));
    // Had a click queued a read, that read would be pending now, and 取消 would do nothing.
    mouseClick(upgrader, L"BitBtn2");
    EXPECT_TRUE(waitFor([&] { return upgrader.text(L"Edit2").empty(); }, seconds(5)))
        << "取消 did not act after the read: " << asciiText(upgrader.text(L"Edit2"));
    EXPECT_EQ(messageBoxOf(upgrader.processId(), milliseconds(0)), nullptr);
}

} // namespace
