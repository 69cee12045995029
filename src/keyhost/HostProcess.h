#pragma once

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>

// A key host as the window sees it: a child process whose standard input and output are the
// window's one channel to it, and whose standard error is the window's. The two share nothing
// else, no memory least of all: the driver runs in the host and can write to whatever the host
// can. Each platform fills this in a file of its own (HostProcessPosix.cpp,
// HostProcessWin32.cpp).
//
// No host outlives the window: the platform ties the child's life to the window's process
// (on Linux the parent-death signal, on Windows a job object that kills on close), so that a
// window that is killed takes its host with it.
class HostProcess
{
public:
    using Clock = std::chrono::steady_clock;

    enum class Transfer
    {
        Done,     // every byte went through
        TimedOut, // the deadline passed first
        Ended,    // the host's end is closed: it ended, crashed or was killed
    };

    // Where the installed host program lives: in the program's library folder on Linux
    // (../lib/tesmarin-upgrader/tesmarin-keyhost from the program's folder), beside the program
    // on Windows (tesmarin-keyhost.exe).
    static std::filesystem::path installedPath();

    // Starts `program`, which must be an absolute path. On failure returns nullptr and sets
    // `reason` to the system's explanation.
    static std::unique_ptr<HostProcess> start(const std::filesystem::path& program,
                                              std::string& reason);

    HostProcess(const HostProcess&) = delete;
    HostProcess& operator=(const HostProcess&) = delete;
    // Kills the host if it still runs, and waits for it to go.
    ~HostProcess();

    // Moves all of `bytes` or stops at `deadline` or at the host's end.
    Transfer send(std::span<const std::byte> bytes, Clock::time_point deadline);
    // The same the other way. `bytes` is left at what is still to come, so that a receive that
    // timed out can go on where it stopped.
    Transfer receive(std::span<std::byte>& bytes, Clock::time_point deadline);

    // Ends the host at once. Safe from any thread while another one waits in send or receive,
    // which then returns Ended.
    void kill() noexcept;

    // Waits until `deadline` for the host to end, and says how it ended, as the end of a
    // sentence: "exited with status 0", "was ended by signal 11 (Segmentation fault)",
    // "ended with exception code 0xC0000005". nullopt while it still runs.
    std::optional<std::string> waitForEnd(Clock::time_point deadline);

    struct Handle; // the platform's process and channel

private:
    explicit HostProcess(std::unique_ptr<Handle> handle);

    std::unique_ptr<Handle> m_handle;
};
