#include "HostProcess.h"
#include "InstalledFile.h"
#include "Message.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

struct HostProcess::Handle
{
    pid_t pid = -1;
    int channel = -1;                 // the window's end of a stream socket pair
    std::atomic<bool> killed = false; // set by kill(), from any thread
    std::optional<int> status;        // waitpid's status, once reaped
};

namespace {

// Milliseconds from now to `deadline` for poll(), never negative.
int millisecondsUntil(HostProcess::Clock::time_point deadline)
{
    const auto left =
        std::chrono::ceil<std::chrono::milliseconds>(deadline - HostProcess::Clock::now());
    return left.count() < 0 ? 0 : static_cast<int>(std::min<long long>(left.count(), 1 << 30));
}

// Waits until `fd` is ready for `events`, or the deadline passes.
HostProcess::Transfer waitFor(int fd, short events, HostProcess::Clock::time_point deadline)
{
    for (;;) {
        pollfd request{fd, events, 0};
        const int ready = ::poll(&request, 1, millisecondsUntil(deadline));
        if (ready > 0)
            return HostProcess::Transfer::Done;
        if (ready == 0)
            return HostProcess::Transfer::TimedOut;
        if (errno != EINTR)
            return HostProcess::Transfer::Ended;
    }
}

std::string describeStatus(int status)
{
    if (WIFEXITED(status))
        return message(MessageId::HostEndedStatus, {std::to_string(WEXITSTATUS(status))});
    if (WIFSIGNALED(status)) {
        const int signal = WTERMSIG(status);
        const char* name = ::sigdescr_np(signal);
        return message(MessageId::HostEndedSignal,
                       {std::to_string(signal), name != nullptr ? name : "?"});
    }
    return message(MessageId::HostEndedOtherwise, {std::to_string(status)});
}

} // namespace

std::filesystem::path HostProcess::installedPath()
{
    return installedFile("tesmarin-keyhost");
}

std::unique_ptr<HostProcess> HostProcess::start(const std::filesystem::path& program,
                                                std::string& reason)
{
    // A socket rather than pipes: the window writes with MSG_NOSIGNAL, so a host that is gone
    // gives an error rather than a SIGPIPE that would end the window.
    int ends[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) {
        reason = std::strerror(errno);
        return nullptr;
    }

    // Everything the child needs is made before fork: after it, in a program with threads,
    // the child may only make async-signal-safe calls.
    std::vector<std::string> texts{program.string()};
    std::vector<char*> argv;
    for (std::string& text : texts)
        argv.push_back(text.data());
    argv.push_back(nullptr);
    const pid_t window = ::getpid();
    // Closed on exec: the child writes its errno there only when exec fails, so that a host
    // that cannot be started is told apart from one that ends.
    int execError[2];
    if (::pipe2(execError, O_CLOEXEC) != 0) {
        reason = std::strerror(errno);
        ::close(ends[0]);
        ::close(ends[1]);
        return nullptr;
    }

    const pid_t pid = ::fork();
    if (pid < 0) {
        reason = std::strerror(errno);
        for (const int fd : {ends[0], ends[1], execError[0], execError[1]})
            ::close(fd);
        return nullptr;
    }
    if (pid == 0) {
        // The parent-death signal belongs to the thread that forked: the window keeps that
        // thread for as long as it keeps the host. A window that died before the signal was
        // set is seen through the parent's pid.
        if (::prctl(PR_SET_PDEATHSIG, SIGKILL) != 0 || ::getppid() != window)
            ::_exit(127);
        if (::dup2(ends[1], STDIN_FILENO) < 0 || ::dup2(ends[1], STDOUT_FILENO) < 0)
            ::_exit(127);
        ::execv(argv[0], argv.data());
        const int error = errno;
        [[maybe_unused]] const ssize_t written = ::write(execError[1], &error, sizeof error);
        ::_exit(127);
    }
    ::close(ends[1]);
    ::close(execError[1]);
    int error = 0;
    ssize_t got;
    while ((got = ::read(execError[0], &error, sizeof error)) < 0 && errno == EINTR) {
    }
    ::close(execError[0]);
    if (got == sizeof error) {
        reason = std::strerror(error);
        ::close(ends[0]);
        while (::waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
        }
        return nullptr;
    }

    auto handle = std::make_unique<Handle>();
    handle->pid = pid;
    handle->channel = ends[0];
    return std::unique_ptr<HostProcess>(new HostProcess(std::move(handle)));
}

HostProcess::HostProcess(std::unique_ptr<Handle> handle) : m_handle(std::move(handle)) {}

HostProcess::~HostProcess()
{
    if (!m_handle->status) {
        ::kill(m_handle->pid, SIGKILL);
        int status = 0;
        while (::waitpid(m_handle->pid, &status, 0) < 0 && errno == EINTR) {
        }
    }
    ::close(m_handle->channel);
}

HostProcess::Transfer HostProcess::send(std::span<const std::byte> bytes,
                                        Clock::time_point deadline)
{
    while (!bytes.empty()) {
        if (m_handle->killed)
            return Transfer::Ended;
        const ssize_t sent =
            ::send(m_handle->channel, bytes.data(), bytes.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
        if (sent > 0) {
            bytes = bytes.subspan(static_cast<std::size_t>(sent));
            continue;
        }
        if (sent < 0 && errno == EINTR)
            continue;
        if (sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            if (const Transfer ready = waitFor(m_handle->channel, POLLOUT, deadline);
                ready != Transfer::Done)
                return ready;
            continue;
        }
        return Transfer::Ended;
    }
    return Transfer::Done;
}

HostProcess::Transfer HostProcess::receive(std::span<std::byte>& bytes, Clock::time_point deadline)
{
    while (!bytes.empty()) {
        if (m_handle->killed)
            return Transfer::Ended;
        const ssize_t got = ::recv(m_handle->channel, bytes.data(), bytes.size(), MSG_DONTWAIT);
        if (got > 0) {
            bytes = bytes.subspan(static_cast<std::size_t>(got));
            continue;
        }
        if (got == 0)
            return Transfer::Ended;
        if (errno == EINTR)
            continue;
        if (errno == EAGAIN || errno == EWOULDBLOCK) {
            if (const Transfer ready = waitFor(m_handle->channel, POLLIN, deadline);
                ready != Transfer::Done)
                return ready;
            continue;
        }
        return Transfer::Ended;
    }
    return Transfer::Done;
}

void HostProcess::kill() noexcept
{
    m_handle->killed = true;
    // The pid stays the host's until it is reaped, which only this object does, and not
    // before the thread that uses it is done.
    ::kill(m_handle->pid, SIGKILL);
    // Wakes a receive that waits in poll: the host's end closes as the kernel ends it.
}

std::optional<std::string> HostProcess::waitForEnd(Clock::time_point deadline)
{
    using namespace std::chrono_literals;
    while (!m_handle->status) {
        int status = 0;
        const pid_t reaped = ::waitpid(m_handle->pid, &status, WNOHANG);
        if (reaped == m_handle->pid) {
            m_handle->status = status;
            break;
        }
        if (reaped < 0 && errno != EINTR)
            return message(MessageId::HostEndedUnseen);
        if (Clock::now() >= deadline)
            return std::nullopt;
        std::this_thread::sleep_for(2ms);
    }
    return describeStatus(*m_handle->status);
}
