#include "Descriptor.h"
#include "HostEnding.h"
#include "HostInit.h"
#include "HostProcess.h"
#include "InstalledFile.h"
#include "Message.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <linux/sched.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <variant>

struct HostProcess::Handle
{
    Descriptor init;    // a pidfd of the host's init (HostInit.h)
    Descriptor status;  // the read end of the pipe on which the init passes the host's status on
    Descriptor channel; // the window's end of a stream socket pair
    Containment containment = Containment::Namespace;
    std::atomic<bool> killed = false;  // set by kill(), from any thread
    std::optional<std::string> ending; // how the host ended, once its init is reaped
};

namespace {

// waitid's P_PIDFD, which glibc 2.36 does not name. Its <sys/pidfd.h> does not declare its
// functions for C++ either, hence the system calls below.
constexpr auto pidfdIdType = static_cast<idtype_t>(3);

int pidfdOpen(pid_t pid)
{
    return static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
}

int pidfdSendSignal(int pidfd, int signal)
{
    return static_cast<int>(::syscall(SYS_pidfd_send_signal, pidfd, signal, nullptr, 0));
}

// Milliseconds from now to `deadline` for poll(), never negative.
int millisecondsUntil(HostProcess::Clock::time_point deadline)
{
    const auto left =
        std::chrono::ceil<std::chrono::milliseconds>(deadline - HostProcess::Clock::now());
    return left.count() < 0 ? 0 : static_cast<int>(std::min<long long>(left.count(), 1 << 30));
}

// Waits until the channel is ready for `events`, the host's init has ended, or the deadline
// passes. The end is seen on the init's pidfd, so that a process the driver started and that
// holds the channel open delays nothing.
HostProcess::Transfer waitFor(const HostProcess::Handle& handle, short events,
                              HostProcess::Clock::time_point deadline)
{
    for (;;) {
        pollfd requests[] = {{handle.channel.get(), events, 0}, {handle.init.get(), POLLIN, 0}};
        const int ready = ::poll(requests, 2, millisecondsUntil(deadline));
        if (ready > 0)
            // What the host wrote before it ended is still there to be read.
            return requests[0].revents != 0 ? HostProcess::Transfer::Done
                                            : HostProcess::Transfer::Ended;
        if (ready == 0)
            return HostProcess::Transfer::TimedOut;
        if (errno != EINTR)
            return HostProcess::Transfer::Ended;
    }
}

// The wait status that waitid's `info` describes.
int waitStatusOf(const siginfo_t& info)
{
    if (info.si_code == CLD_EXITED)
        return W_EXITCODE(info.si_status, 0);
    return W_EXITCODE(0, info.si_status) | (info.si_code == CLD_DUMPED ? WCOREFLAG : 0);
}

// Reaps the init, which has ended, and says how the host ended: as the init passed it on, or,
// for an init that was ended before it could, as the init itself ended.
std::string reap(const HostProcess::Handle& handle)
{
    siginfo_t info{};
    const auto init = static_cast<id_t>(handle.init.get());
    int reaped;
    do {
        reaped = ::waitid(pidfdIdType, init, &info, WEXITED);
    } while (reaped != 0 && errno == EINTR);
    int status = 0;
    ssize_t got;
    while ((got = ::read(handle.status.get(), &status, sizeof status)) < 0 && errno == EINTR) {
    }
    if (got == sizeof status)
        return describeWaitStatus(status, userLanguage());
    // A program that lets the kernel reap its children has nothing to tell.
    return reaped == 0 ? describeWaitStatus(waitStatusOf(info), userLanguage())
                       : message(MessageId::HostEndedUnseen);
}

// `fd`, moved above the standard descriptors if it is one of them, so that a child that sets
// up its own from it cannot overwrite it. Closed on exec.
Descriptor aboveStandard(int fd)
{
    Descriptor made(fd);
    if (fd < 0 || fd > STDERR_FILENO)
        return made;
    return Descriptor(::fcntl(fd, F_DUPFD_CLOEXEC, STDERR_FILENO + 1));
}

bool makePipe(Descriptor& read, Descriptor& write)
{
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0)
        return false;
    read = aboveStandard(ends[0]);
    write = aboveStandard(ends[1]);
    return read && write;
}

// A socket rather than pipes: the window writes with MSG_NOSIGNAL, so a host that is gone
// gives an error rather than a SIGPIPE that would end the window.
bool makeSocketPair(Descriptor& one, Descriptor& other)
{
    int ends[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0)
        return false;
    one = aboveStandard(ends[0]);
    other = aboveStandard(ends[1]);
    return one && other;
}

bool writeProcessFile(pid_t pid, const char* name, const std::string& text)
{
    const std::string path = "/proc/" + std::to_string(pid) + "/" + name;
    const Descriptor file(::open(path.c_str(), O_WRONLY | O_CLOEXEC));
    return file && ::write(file.get(), text.data(), text.size()) == ssize_t(text.size());
}

// The user's own ids inside the namespace as outside, and no other, so that the host keeps
// the user's access to the driver and the key; setgroups denied, as an unprivileged user must.
bool mapIds(pid_t pid)
{
    const std::string uid = std::to_string(::geteuid());
    const std::string gid = std::to_string(::getegid());
    return writeProcessFile(pid, "setgroups", "deny") &&
           writeProcessFile(pid, "uid_map", uid + " " + uid + " 1\n") &&
           writeProcessFile(pid, "gid_map", gid + " " + gid + " 1\n");
}

// Ends an init that is not to go on, and reaps it.
void endInit(const Descriptor& pidfd)
{
    pidfdSendSignal(pidfd.get(), SIGKILL);
    siginfo_t info{};
    while (::waitid(pidfdIdType, static_cast<id_t>(pidfd.get()), &info, WEXITED) != 0 &&
           errno == EINTR) {
    }
}

struct Init
{
    Descriptor pidfd;
    Descriptor status;
};
struct InitRefused // no init, or one that could not go on; errno's value
{
    int error;
};
struct HostNotStarted // the init could not start the host; errno's value
{
    int error;
};

// Starts an init for `plan`, in a user and PID namespace of its own or as a subreaper, and the
// host through it.
std::variant<Init, InitRefused, HostNotStarted> startInit(HostInitPlan plan)
{
    Descriptor handshake;
    Descriptor initHandshake;
    Descriptor startError;
    Descriptor initStartError;
    Descriptor status;
    Descriptor initStatus;
    if (!makeSocketPair(handshake, initHandshake) || !makePipe(startError, initStartError) ||
        !makePipe(status, initStatus))
        return InitRefused{errno};
    plan.handshake = initHandshake.get();
    plan.startError = initStartError.get();
    plan.status = initStatus.get();

    // From here to runHostInit the child makes only async-signal-safe calls.
    pid_t pid;
    Descriptor pidfd;
    if (plan.ownNamespace) {
        int made = -1;
        clone_args arguments{};
        arguments.flags = CLONE_NEWUSER | CLONE_NEWPID | CLONE_PIDFD;
        arguments.pidfd = reinterpret_cast<std::uintptr_t>(&made);
        arguments.exit_signal = SIGCHLD;
        pid = static_cast<pid_t>(::syscall(SYS_clone3, &arguments, sizeof arguments));
        if (pid == 0)
            runHostInit(plan);
        pidfd = Descriptor(made);
    } else {
        pid = ::fork();
        if (pid == 0)
            runHostInit(plan);
        // Until it is reaped, which only this object does, the pid is the child's.
        if (pid > 0)
            pidfd = Descriptor(pidfdOpen(pid));
        if (pid > 0 && !pidfd) {
            const int error = errno;
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
            return InitRefused{error};
        }
    }
    if (pid < 0)
        return InitRefused{errno};
    initHandshake = {};
    initStartError = {};
    initStatus = {};

    // The init says that it is tied to this thread; in a namespace it is given the user's ids;
    // then it may go on.
    char word = 0;
    ssize_t got;
    while ((got = ::read(handshake.get(), &word, 1)) < 0 && errno == EINTR) {
    }
    const bool ready = got == 1 && (!plan.ownNamespace || mapIds(pid)) &&
                       ::send(handshake.get(), &word, 1, MSG_NOSIGNAL) == 1;
    if (!ready) {
        const int error = got == 1 ? errno : ESRCH;
        endInit(pidfd);
        return InitRefused{error};
    }
    handshake = {};

    // Closed on exec: the host's errno comes only when it cannot be started.
    int error = 0;
    while ((got = ::read(startError.get(), &error, sizeof error)) < 0 && errno == EINTR) {
    }
    if (got == sizeof error) {
        endInit(pidfd);
        return HostNotStarted{error};
    }
    return Init{std::move(pidfd), std::move(status)};
}

} // namespace

std::filesystem::path HostProcess::installedPath()
{
    return installedFile("tesmarin-keyhost");
}

std::unique_ptr<HostProcess> HostProcess::start(const HostProgram& program, std::string& reason)
{
    Descriptor channel;
    Descriptor hostEnd;
    if (!makeSocketPair(channel, hostEnd)) {
        reason = std::strerror(errno);
        return nullptr;
    }

    // Everything the child needs is made before it is: after that, in a program with threads,
    // it may only make async-signal-safe calls.
    std::vector<std::string> texts{program.file.identity().path.string()};
    std::vector<char*> argv;
    for (std::string& text : texts)
        argv.push_back(text.data());
    argv.push_back(nullptr);
    HostInitPlan plan;
    plan.program = program.file.descriptor();
    plan.argv = argv.data();
    plan.envp = environ;
    plan.channel = hostEnd.get();

    Containment containment = program.containment;
    plan.ownNamespace = containment == Containment::Namespace;
    std::variant<Init, InitRefused, HostNotStarted> init = startInit(plan);
    if (plan.ownNamespace && std::holds_alternative<InitRefused>(init)) {
        // Namespaces are refused here (some systems restrict them for unprivileged users, and
        // containers often do): the subreaper keeps what it can.
        containment = Containment::Subreaper;
        plan.ownNamespace = false;
        init = startInit(plan);
    }
    if (const InitRefused* refused = std::get_if<InitRefused>(&init)) {
        reason = std::strerror(refused->error);
        return nullptr;
    }
    if (const HostNotStarted* notStarted = std::get_if<HostNotStarted>(&init)) {
        reason = std::strerror(notStarted->error);
        return nullptr;
    }

    auto handle = std::make_unique<Handle>();
    handle->init = std::move(std::get<Init>(init).pidfd);
    handle->status = std::move(std::get<Init>(init).status);
    handle->channel = std::move(channel);
    handle->containment = containment;
    return std::unique_ptr<HostProcess>(new HostProcess(std::move(handle)));
}

HostProcess::HostProcess(std::unique_ptr<Handle> handle) : m_handle(std::move(handle)) {}

HostProcess::~HostProcess()
{
    if (!m_handle->ending) {
        kill();
        waitForEnd(Clock::time_point::max());
    }
}

HostProcess::Transfer HostProcess::send(std::span<const std::byte> bytes,
                                        Clock::time_point deadline)
{
    while (!bytes.empty()) {
        if (m_handle->killed)
            return Transfer::Ended;
        const ssize_t sent = ::send(m_handle->channel.get(), bytes.data(), bytes.size(),
                                    MSG_NOSIGNAL | MSG_DONTWAIT);
        if (sent > 0) {
            bytes = bytes.subspan(static_cast<std::size_t>(sent));
            continue;
        }
        if (sent < 0 && errno == EINTR)
            continue;
        if (sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            if (const Transfer ready = waitFor(*m_handle, POLLOUT, deadline);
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
        const ssize_t got =
            ::recv(m_handle->channel.get(), bytes.data(), bytes.size(), MSG_DONTWAIT);
        if (got > 0) {
            bytes = bytes.subspan(static_cast<std::size_t>(got));
            continue;
        }
        if (got == 0)
            return Transfer::Ended;
        if (errno == EINTR)
            continue;
        if (errno == EAGAIN || errno == EWOULDBLOCK) {
            if (const Transfer ready = waitFor(*m_handle, POLLIN, deadline);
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
    // Through the pidfd: once the init is reaped the signal goes nowhere, never to a process
    // that took its number. The end wakes a transfer that waits, which watches the same pidfd.
    pidfdSendSignal(m_handle->init.get(),
                    hostEndSignal(m_handle->containment == Containment::Namespace));
}

std::optional<std::string> HostProcess::waitForEnd(Clock::time_point deadline)
{
    while (!m_handle->ending) {
        pollfd request{m_handle->init.get(), POLLIN, 0};
        const int ready = ::poll(&request, 1, millisecondsUntil(deadline));
        if (ready > 0)
            m_handle->ending = reap(*m_handle);
        else if (ready == 0)
            return std::nullopt;
        else if (errno != EINTR)
            return message(MessageId::HostEndedUnseen);
    }
    return m_handle->ending;
}
