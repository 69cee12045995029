#include "HostChannel.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

HostChannel HostChannel::claim()
{
    // Copies that a driver cannot reach through the standard descriptors, closed on exec so
    // that nothing a driver starts inherits them.
    const int input = ::fcntl(STDIN_FILENO, F_DUPFD_CLOEXEC, 3);
    const int output = ::fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 3);
    const int nothing = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    if (input < 0 || output < 0 || nothing < 0 || ::dup2(nothing, STDIN_FILENO) < 0 ||
        ::dup2(STDERR_FILENO, STDOUT_FILENO) < 0)
        ::_exit(126);
    ::close(nothing);
    // A window that is gone ends the host through a failed write, not through SIGPIPE's
    // silent default.
    std::signal(SIGPIPE, SIG_IGN);
    return HostChannel(input, output);
}

bool HostChannel::receive(std::span<std::byte> bytes)
{
    while (!bytes.empty()) {
        const ssize_t got = ::read(static_cast<int>(m_input), bytes.data(), bytes.size());
        if (got > 0)
            bytes = bytes.subspan(static_cast<std::size_t>(got));
        else if (got == 0 || errno != EINTR)
            return false;
    }
    return true;
}

bool HostChannel::send(std::span<const std::byte> bytes)
{
    while (!bytes.empty()) {
        const ssize_t sent = ::write(static_cast<int>(m_output), bytes.data(), bytes.size());
        if (sent > 0)
            bytes = bytes.subspan(static_cast<std::size_t>(sent));
        else if (sent == 0 || errno != EINTR)
            return false;
    }
    return true;
}
