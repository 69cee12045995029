#include "HostInit.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Closes the descriptors from `first` to `last`, both included.
void closeRange(unsigned first, unsigned last) noexcept
{
    if (::close_range(first, last, 0) == 0)
        return;
    // A kernel before 5.9: one at a time, up to the highest that can be open.
    rlimit limit{};
    unsigned highest = 65535;
    if (::getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY &&
        limit.rlim_cur > 0)
        highest = static_cast<unsigned>(limit.rlim_cur - 1);
    for (unsigned fd = first; fd <= last && fd <= highest; ++fd)
        ::close(static_cast<int>(fd));
}

// Closes every descriptor but the `count` of `keep`, whose order it changes.
void closeAllBut(int* keep, int count) noexcept
{
    for (int i = 1; i < count; ++i) {
        for (int j = i; j > 0 && keep[j - 1] > keep[j]; --j) {
            const int swapped = keep[j];
            keep[j] = keep[j - 1];
            keep[j - 1] = swapped;
        }
    }
    unsigned next = 0;
    for (int i = 0; i < count; ++i) {
        if (keep[i] < 0 || static_cast<unsigned>(keep[i]) < next)
            continue;
        if (static_cast<unsigned>(keep[i]) > next)
            closeRange(next, static_cast<unsigned>(keep[i]) - 1);
        next = static_cast<unsigned>(keep[i]) + 1;
    }
    closeRange(next, ~0U);
}

bool writeAll(int fd, const void* bytes, std::size_t size) noexcept
{
    const char* rest = static_cast<const char*>(bytes);
    while (size > 0) {
        const ssize_t written = ::write(fd, rest, size);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        rest += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

[[noreturn]] void failStart(int startError, int error) noexcept
{
    writeAll(startError, &error, sizeof error);
    ::_exit(127);
}

// The host's side of the fork: a clean start, then the checked program itself.
[[noreturn]] void runHost(const HostInitPlan& plan, pid_t init) noexcept
{
    // What a program expects as it starts: no signal ignored, none blocked. Handlers are reset
    // first, so that no signal pending now runs one of the window's in this copy of it.
    struct sigaction byDefault = {};
    byDefault.sa_handler = SIG_DFL;
    for (int signal = 1; signal < NSIG; ++signal)
        ::sigaction(signal, &byDefault, nullptr);
    sigset_t none;
    ::sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);

    // However its init ends, the host goes with it. An init gone already is seen through the
    // parent's pid.
    if (::prctl(PR_SET_PDEATHSIG, SIGKILL) != 0 || ::getppid() != init)
        ::_exit(127);
    // Only the channel, as standard input and output, and the window's standard error; the
    // program and the start's error pipe close on exec. The program's descriptor is the
    // caller's, and may have a standard number where the window started without one.
    const int program = plan.program > STDERR_FILENO
                            ? plan.program
                            : ::fcntl(plan.program, F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
    if (program < 0 || ::dup2(plan.channel, STDIN_FILENO) < 0 ||
        ::dup2(plan.channel, STDOUT_FILENO) < 0)
        failStart(plan.startError, errno);
    int keep[] = {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO, plan.startError, program};
    closeAllBut(keep, sizeof keep / sizeof keep[0]);
    ::execveat(program, "", plan.argv, plan.envp, AT_EMPTY_PATH);
    failStart(plan.startError, errno);
}

// Kills each child that /proc lists for this process; false where it lists none (a kernel
// built without CONFIG_PROC_CHILDREN, or no /proc).
bool killChildren() noexcept
{
    const int list = ::open("/proc/thread-self/children", O_RDONLY | O_CLOEXEC);
    if (list < 0)
        return false;
    char text[256];
    pid_t pid = 0;
    for (;;) {
        const ssize_t got = ::read(list, text, sizeof text);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        for (ssize_t i = 0; i < got; ++i) {
            if (text[i] >= '0' && text[i] <= '9') {
                pid = pid * 10 + (text[i] - '0');
            } else if (pid > 0) {
                ::kill(pid, SIGKILL);
                pid = 0;
            }
        }
    }
    if (pid > 0)
        ::kill(pid, SIGKILL);
    ::close(list);
    return true;
}

// Ends every process the host left, reaping until no child is left. A child that the kill
// misses, started as its parent was being killed, comes up at the next turn: every orphan of
// the host's becomes the init's child before its parent can be reaped.
void endTheRest(bool ownNamespace) noexcept
{
    for (;;) {
        if (ownNamespace)
            // Every process of the namespace but its PID 1, this one.
            ::kill(-1, SIGKILL);
        else if (!killChildren())
            return;
        int status = 0;
        if (::waitpid(-1, &status, __WALL) < 0 && errno == ECHILD)
            return;
    }
}

} // namespace

void runHostInit(const HostInitPlan& plan) noexcept
{
    // Nothing of the window's but what the host needs and the window's standard error; the
    // window's end of the handshake first of all, so that a window that is gone reads as gone.
    int keep[] = {STDERR_FILENO,  plan.program,    plan.channel,
                  plan.handshake, plan.startError, plan.status};
    closeAllBut(keep, sizeof keep / sizeof keep[0]);

    // Every signal is blocked: a handler of the window's must not run in this copy of it. The
    // two the init waits for are taken with sigwaitinfo, and SIGCHLD must not be ignored, or the
    // kernel would reap the children itself.
    sigset_t all;
    ::sigfillset(&all);
    ::sigprocmask(SIG_SETMASK, &all, nullptr);
    struct sigaction byDefault = {};
    byDefault.sa_handler = SIG_DFL;
    ::sigaction(SIGCHLD, &byDefault, nullptr);
    ::sigaction(SIGTERM, &byDefault, nullptr);

    if (::prctl(PR_SET_PDEATHSIG, hostEndSignal(plan.ownNamespace)) != 0 ||
        (!plan.ownNamespace && ::prctl(PR_SET_CHILD_SUBREAPER, 1) != 0))
        ::_exit(127);
    char word = 'r';
    if (!writeAll(plan.handshake, &word, 1))
        ::_exit(127);
    ssize_t got;
    while ((got = ::read(plan.handshake, &word, 1)) < 0 && errno == EINTR) {
    }
    if (got != 1)
        ::_exit(127);
    ::close(plan.handshake);

    const pid_t init = ::getpid();
    const pid_t host = ::_Fork();
    if (host < 0)
        failStart(plan.startError, errno);
    if (host == 0)
        runHost(plan, init);
    int rest[] = {plan.status};
    closeAllBut(rest, 1);

    sigset_t awaited;
    ::sigemptyset(&awaited);
    ::sigaddset(&awaited, SIGCHLD);
    ::sigaddset(&awaited, SIGTERM);
    int hostStatus = 0;
    for (bool hostEnded = false; !hostEnded;) {
        siginfo_t info;
        // SIGTERM asks for the host's end: until it is reaped, its pid is still its own.
        if (::sigwaitinfo(&awaited, &info) == SIGTERM)
            ::kill(host, SIGKILL);
        int status = 0;
        pid_t ended;
        while ((ended = ::waitpid(-1, &status, WNOHANG | __WALL)) > 0) {
            if (ended == host) {
                hostStatus = status;
                hostEnded = true;
            }
        }
    }
    endTheRest(plan.ownNamespace);
    writeAll(plan.status, &hostStatus, sizeof hostStatus);
    ::_exit(0);
}
