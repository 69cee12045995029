#pragma once

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>

#ifdef _WIN32
// The key host program: its path.
using HostProgram = std::filesystem::path;
#else
#include "CheckedFile.h"

#include <utility>

// How a key host and every process started from it are kept together, so that none of them
// outlives the host.
enum class Containment
{
    // A user and PID namespace of their own; where the system refuses one, Subreaper.
    Namespace,
    // A child subreaper of ours between the window and the host, which adopts what the host
    // leaves behind and ends it as the host ends. Asked for by the tests of this path.
    Subreaper,
};

// The key host program as the window starts it.
struct HostProgram
{
    HostProgram(CheckedFile file, Containment containment = Containment::Namespace)
        : file(std::move(file)), containment(containment)
    {
    }

    CheckedFile file; // passed the trust check; this descriptor is what runs
    Containment containment;
};
#endif

// A key host as the window sees it: a child process whose standard input and output are the
// window's one channel to it, and whose standard error is the window's. The two share nothing
// else, no memory least of all: the driver runs in the host and can write to whatever the host
// can. Each platform fills this in a file of its own (HostProcessPosix.cpp,
// HostProcessWin32.cpp).
//
// Neither the host nor any process started from it outlives the host's end or the window:
// on Linux they share a namespace or a subreaper (HostInit.h), tied to the window's thread by
// the parent-death signal; on Windows a job object kills them all when the window, even
// killed, closes it. The window learns of the host's end from the process itself, never from
// the channel, which a process the driver started may hold open.
class HostProcess
{
public:
    using Clock = std::chrono::steady_clock;

    enum class Transfer
    {
        Done,     // every byte went through
        TimedOut, // the deadline passed first
        Ended,    // the host ended, crashed or was killed, or closed its end of the channel
    };

    // Where the installed host program lives: in the program's library folder on Linux
    // (../lib/tesmarin-upgrader/tesmarin-keyhost from the program's folder), beside the program
    // on Windows (tesmarin-keyhost.exe).
    static std::filesystem::path installedPath();

    // Starts `program`; on Windows its path must be absolute. On failure returns nullptr and
    // sets `reason` to the system's explanation.
    static std::unique_ptr<HostProcess> start(const HostProgram& program, std::string& reason);

    HostProcess(const HostProcess&) = delete;
    HostProcess& operator=(const HostProcess&) = delete;
    // Kills the host if it still runs, and waits for it to go.
    ~HostProcess();

    // Moves all of `bytes` or stops at `deadline` or at the host's end.
    Transfer send(std::span<const std::byte> bytes, Clock::time_point deadline);
    // The same the other way. `bytes` is left at what is still to come, so that a receive that
    // timed out can go on where it stopped.
    Transfer receive(std::span<std::byte>& bytes, Clock::time_point deadline);

    // Ends the host, and everything it started, at once. Safe from any thread while another
    // one waits in send or receive, which then returns Ended.
    void kill() noexcept;

    // Waits until `deadline` for the host to end, and says how it ended, as the end of a
    // sentence in the user's language (HostEnding.h). nullopt while it still runs.
    std::optional<std::string> waitForEnd(Clock::time_point deadline);

    struct Handle; // the platform's process and channel

private:
    explicit HostProcess(std::unique_ptr<Handle> handle);

    std::unique_ptr<Handle> m_handle;
};
