#include "WatchedProcess.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>
// tlhelp32.h needs the types of windows.h first.
// clang-format off
#include <windows.h>
#include <tlhelp32.h>
// clang-format on

namespace {

// The processes whose parent is `parent`.
std::vector<DWORD> childrenOf(DWORD parent)
{
    std::vector<DWORD> children;
    const HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    PROCESSENTRY32W entry{};
    entry.dwSize = sizeof entry;
    for (BOOL more = Process32FirstW(snapshot, &entry); more;
         more = Process32NextW(snapshot, &entry)) {
        if (entry.th32ParentProcessID == parent)
            children.push_back(entry.th32ProcessID);
    }
    CloseHandle(snapshot);
    return children;
}

// What the driver leaves running from tesmarin_key_open (MisbehavingDriver.c), and how many.
struct Spawning
{
    const char* name;
    const char* spawn;
    std::size_t processes;
};

void PrintTo(const Spawning& spawning, std::ostream* out)
{
    *out << spawning.name;
}

class HostLife : public testing::TestWithParam<Spawning>
{
};

// A window killed outright runs no code of its own as it goes, and a host that hangs in its
// driver never sees its channel close: only the job the window put it in can end it, with
// everything the driver started.
TEST_P(HostLife, AHostHangingInItsDriverEndsWhenTheWindowIsKilled)
{
    const Spawning& spawning = GetParam();
    const std::filesystem::path noted =
        std::filesystem::path(testing::TempDir()) / (std::string("killed-") + spawning.name);
    std::filesystem::remove(noted);
    // The second of the record's reads, at address 15, never returns.
    _putenv_s("MISCHIEF", "read-hangs");
    _putenv_s("MISCHIEF_ADDRESS", "15");
    _putenv_s("MISCHIEF_SPAWN", spawning.spawn);
    _putenv_s("MISCHIEF_SPAWNED", noted.string().c_str());
    const std::unique_ptr<const char, void (*)(const char*)> calm("", [](const char*) {
        for (const char* name :
             {"MISCHIEF", "MISCHIEF_ADDRESS", "MISCHIEF_SPAWN", "MISCHIEF_SPAWNED"})
            _putenv_s(name, "");
    });
    SECURITY_ATTRIBUTES inheritable{sizeof inheritable, nullptr, TRUE};
    HANDLE readEnd = nullptr;
    HANDLE writeEnd = nullptr;
    ASSERT_TRUE(CreatePipe(&readEnd, &writeEnd, &inheritable, 0));
    SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = writeEnd;
    startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    std::wstring commandLine =
        L"\"" HOST_STARTER L"\" \"" KEY_HOST_WIDE L"\" \"" MISBEHAVING_DRIVER_WIDE L"\"";
    PROCESS_INFORMATION window{};
    ASSERT_TRUE(CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr,
                               nullptr, &startup, &window));
    // Whatever the test meets, no stand-in is left waiting.
    const std::unique_ptr<void, void (*)(HANDLE)> windowKeeper(window.hProcess, [](HANDLE process) {
        TerminateProcess(process, 9);
        CloseHandle(process);
    });
    CloseHandle(window.hThread);
    CloseHandle(writeEnd);
    char said[16] = {};
    DWORD got = 0;
    ReadFile(readEnd, said, sizeof said - 1, &got, nullptr);
    CloseHandle(readEnd);
    ASSERT_EQ(std::string(said, got), "started\r\n");
    const std::vector<DWORD> hosts = childrenOf(window.dwProcessId);
    ASSERT_EQ(hosts.size(), 1u);
    const HANDLE host = OpenProcess(SYNCHRONIZE, FALSE, hosts.front());
    ASSERT_NE(host, nullptr);
    const std::vector<WatchedProcess> spawned = watchNoted(noted);
    ASSERT_EQ(spawned.size(), spawning.processes);
    for (const WatchedProcess& process : spawned)
        ASSERT_TRUE(process.running()) << "process " << process.pid();

    TerminateProcess(window.hProcess, 9);

    EXPECT_EQ(WaitForSingleObject(host, 10000), WAIT_OBJECT_0);
    CloseHandle(host);
    for (const WatchedProcess& process : spawned)
        EXPECT_TRUE(process.endsWithin(std::chrono::seconds(10))) << "process " << process.pid();
}

INSTANTIATE_TEST_SUITE_P(Driver, HostLife,
                         testing::Values(Spawning{"nothing", "", 0}, Spawning{"child", "child", 1},
                                         Spawning{"grandchild", "grandchild", 2}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
