#pragma once

#include <chrono>
#include <filesystem>
#include <fstream>
#include <utility>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#else
#include <csignal>
#include <poll.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

// A process that a test watches end, held by a handle from the moment it is taken, so that its
// number, once reused, cannot stand for another process: a pidfd on Linux, a process handle on
// Windows. One that still runs as the watch ends is killed, so that a case that fails leaves
// nothing running.
class WatchedProcess
{
public:
    // `pid` as the system knows it outside any namespace.
    explicit WatchedProcess(long pid) : m_pid(pid)
    {
#ifdef _WIN32
        m_handle = OpenProcess(SYNCHRONIZE | PROCESS_TERMINATE, FALSE, static_cast<DWORD>(pid));
#else
        m_handle = static_cast<int>(::syscall(SYS_pidfd_open, static_cast<pid_t>(pid), 0));
#endif
    }
    WatchedProcess(WatchedProcess&& other) noexcept
        : m_pid(other.m_pid), m_handle(std::exchange(other.m_handle, none))
    {
    }
    WatchedProcess& operator=(WatchedProcess&&) = delete;
    ~WatchedProcess()
    {
        if (m_handle == none)
            return;
#ifdef _WIN32
        TerminateProcess(m_handle, 9);
        CloseHandle(m_handle);
#else
        ::syscall(SYS_pidfd_send_signal, m_handle, SIGKILL, nullptr, 0);
        ::close(m_handle);
#endif
    }

    long pid() const
    {
        return m_pid;
    }

    // Whether it ends within `limit`; a process that has ended already, or that no longer ran
    // when it was taken, has.
    bool endsWithin(std::chrono::milliseconds limit) const
    {
        if (m_handle == none)
            return true;
#ifdef _WIN32
        return WaitForSingleObject(m_handle, static_cast<DWORD>(limit.count())) == WAIT_OBJECT_0;
#else
        pollfd request{m_handle, POLLIN, 0};
        return ::poll(&request, 1, static_cast<int>(limit.count())) > 0;
#endif
    }

    bool running() const
    {
        return !endsWithin(std::chrono::milliseconds(0));
    }

private:
    long m_pid;
#ifdef _WIN32
    static inline const HANDLE none = nullptr;
    HANDLE m_handle;
#else
    static constexpr int none = -1;
    int m_handle;
#endif
};

// The processes whose ids the file `noted` lists, one a line, each taken as it is read.
inline std::vector<WatchedProcess> watchNoted(const std::filesystem::path& noted)
{
    std::vector<WatchedProcess> processes;
    std::ifstream file(noted);
    for (long pid; file >> pid;)
        processes.emplace_back(pid);
    return processes;
}
