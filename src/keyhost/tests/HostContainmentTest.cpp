#include "HostedKey.h"
#include "RecordReads.h"
#include "TestHost.h"
#include "WatchedProcess.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <tuple>

// Nothing a driver starts outlives its key host: not when a fault ends the host, nor when the
// window closes the key. The driver (MisbehavingDriver.c) leaves processes running from
// tesmarin_key_open, which hold whatever the host holds, its channel among them, and note their
// ids in a file; each must be gone soon after.

namespace {

using namespace std::chrono_literals;

// Far above the milliseconds an end takes, for a loaded machine.
constexpr auto kEnds = 10s;

// Environment variables set for one case, which a host started meanwhile inherits.
class Variables
{
public:
    Variables() = default;
    Variables(const Variables&) = delete;
    Variables& operator=(const Variables&) = delete;
    ~Variables()
    {
        for (const char* name : m_names)
            assign(name, "");
    }

    void set(const char* name, const char* value)
    {
        assign(name, value);
        m_names.push_back(name);
    }

private:
    // An empty value removes the variable.
    static void assign(const char* name, const char* value)
    {
#ifdef _WIN32
        ::_putenv_s(name, value);
#else
        if (*value != '\0')
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
#endif
    }

    std::vector<const char*> m_names;
};

struct Spawning
{
    const char* name;
    const char* spawn;     // MISCHIEF_SPAWN
    const char* mischief;  // MISCHIEF, striking the record date's read, at address 29
    std::size_t processes; // what tesmarin_key_open leaves running
    std::optional<HostFault::Kind> fault;
    const char* detail; // the fault's detail starts with this
};

void PrintTo(const Spawning& spawning, std::ostream* out)
{
    *out << spawning.name;
}

// How the host is contained: on Linux each way the window has, on Windows its job.
struct Containing
{
    const char* name;
#ifndef _WIN32
    Containment containment;
#endif
};

void PrintTo(const Containing& containing, std::ostream* out)
{
    *out << containing.name;
}

HostProgram hostFor(const Containing& containing)
{
#ifdef _WIN32
    (void)containing;
    return testHost(KEY_HOST);
#else
    return testHost(KEY_HOST, containing.containment);
#endif
}

#ifndef _WIN32
// Whether `pid` runs in a PID namespace other than this test's.
bool inAnotherPidNamespace(long pid)
{
    std::error_code error;
    const std::filesystem::path theirs =
        std::filesystem::read_symlink("/proc/" + std::to_string(pid) + "/ns/pid", error);
    return !error && theirs != std::filesystem::read_symlink("/proc/self/ns/pid", error);
}
#endif

class DriverSpawns : public testing::TestWithParam<std::tuple<Spawning, Containing>>
{
};

TEST_P(DriverSpawns, NothingOutlivesTheHost)
{
    const auto& [spawning, containing] = GetParam();
    const std::filesystem::path noted =
        std::filesystem::path(testing::TempDir()) /
        (std::string("spawned-") + spawning.name + "-" + containing.name);
    std::filesystem::remove(noted);
    Variables variables;
    variables.set("MISCHIEF_KEY_IMAGE", SAMPLE_KEY);
    variables.set("MISCHIEF_SPAWN", spawning.spawn);
    variables.set("MISCHIEF_SPAWNED", noted.string().c_str());
    if (spawning.mischief != nullptr) {
        variables.set("MISCHIEF", spawning.mischief);
        variables.set("MISCHIEF_ADDRESS", "29");
    }

    std::vector<WatchedProcess> spawned;
    {
        HostedKey key(identifyDriver(MISBEHAVING_DRIVER), hostFor(containing));
        const HostedKey::Reads reads = key.readAll(recordReadRequests());
        spawned = watchNoted(noted);
        ASSERT_EQ(spawned.size(), spawning.processes);
        if (spawning.fault) {
            ASSERT_TRUE(reads.fault);
            EXPECT_EQ(reads.fault->kind, *spawning.fault);
            EXPECT_TRUE(reads.fault->detail.starts_with(spawning.detail)) << reads.fault->detail;
            // The key still stands: the fault alone ended them.
            for (const WatchedProcess& process : spawned)
                EXPECT_TRUE(process.endsWithin(kEnds)) << "process " << process.pid();
            return;
        }
        ASSERT_FALSE(reads.fault) << describe(*reads.fault);
        for (const WatchedProcess& process : spawned) {
            ASSERT_TRUE(process.running()) << "process " << process.pid();
#ifndef _WIN32
            EXPECT_EQ(inAnotherPidNamespace(process.pid()),
                      containing.containment == Containment::Namespace)
                << "process " << process.pid();
#endif
        }
    }
    // Closed, as the window closes its key as it goes.
    for (const WatchedProcess& process : spawned)
        EXPECT_TRUE(process.endsWithin(kEnds)) << "process " << process.pid();
}

#ifdef _WIN32
const char* const kCrashed = "ended with exception code 0xC0000005 (access violation)";

INSTANTIATE_TEST_SUITE_P(
    Driver, DriverSpawns,
    testing::Combine(testing::Values(Spawning{"child", "child", nullptr, 1, std::nullopt, ""},
                                     Spawning{"grandchild", "grandchild", nullptr, 2, std::nullopt,
                                              ""},
                                     Spawning{"childThenCrash", "child", "crash", 1,
                                              HostFault::Kind::Ended, kCrashed},
                                     Spawning{"grandchildThenReadHangs", "grandchild", "read-hangs",
                                              2, HostFault::Kind::TimedOut, ""}),
                     testing::Values(Containing{"job"})),
    [](const auto& info) { return std::string(std::get<0>(info.param).name); });
#else
const char* const kCrashed = "was ended by signal 11 (Segmentation fault)";

INSTANTIATE_TEST_SUITE_P(
    Driver, DriverSpawns,
    testing::Combine(testing::Values(Spawning{"child", "child", nullptr, 1, std::nullopt, ""},
                                     Spawning{"detached", "detached", nullptr, 1, std::nullopt, ""},
                                     Spawning{"childThenCrash", "child", "crash", 1,
                                              HostFault::Kind::Ended, kCrashed},
                                     Spawning{"childThenExit", "child", "exit", 1,
                                              HostFault::Kind::Ended, "exited with status 0"},
                                     Spawning{"detachedThenReadHangs", "detached", "read-hangs", 1,
                                              HostFault::Kind::TimedOut, ""}),
                     testing::Values(Containing{"namespace", Containment::Namespace},
                                     Containing{"subreaper", Containment::Subreaper})),
    [](const auto& info) {
        return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
    });
#endif

} // namespace
