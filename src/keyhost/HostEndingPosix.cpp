#include "HostEnding.h"
#include "Message.h"

#include <csignal>
#include <sys/wait.h>

namespace {

// The signals whose default action ends a process and that a driver's host meets: by a crash,
// by a kill, or by a timer, a pipe or asynchronous input that the driver set up and left to its
// default action. SIGSTKFLT and SIGPWR, which nothing sends a program here, and the real-time
// signals, which have no meaning of their own, go by their numbers.
struct SignalName
{
    int signal;
    MessageId name;
};
constexpr SignalName kSignalNames[] = {
    {SIGHUP, MessageId::SignalHangup},
    {SIGINT, MessageId::SignalInterrupt},
    {SIGQUIT, MessageId::SignalQuit},
    {SIGILL, MessageId::SignalIllegalInstruction},
    {SIGTRAP, MessageId::SignalTrap},
    {SIGABRT, MessageId::SignalAborted},
    {SIGBUS, MessageId::SignalBusError},
    {SIGFPE, MessageId::SignalFloatingPointException},
    {SIGKILL, MessageId::SignalKilled},
    {SIGUSR1, MessageId::SignalUserDefined1},
    {SIGSEGV, MessageId::SignalSegmentationFault},
    {SIGUSR2, MessageId::SignalUserDefined2},
    {SIGPIPE, MessageId::SignalBrokenPipe},
    {SIGALRM, MessageId::SignalAlarmClock},
    {SIGTERM, MessageId::SignalTerminated},
    {SIGXCPU, MessageId::SignalCpuTimeLimit},
    {SIGXFSZ, MessageId::SignalFileSizeLimit},
    {SIGVTALRM, MessageId::SignalVirtualTimer},
    {SIGPROF, MessageId::SignalProfilingTimer},
    {SIGIO, MessageId::SignalIoPossible},
    {SIGSYS, MessageId::SignalBadSystemCall},
};

} // namespace

std::optional<MessageId> signalName(int signal)
{
    for (const SignalName& known : kSignalNames) {
        if (known.signal == signal)
            return known.name;
    }
    return std::nullopt;
}

std::string describeWaitStatus(int status, Language language)
{
    if (WIFEXITED(status))
        return message(MessageId::HostEndedStatus, language, {std::to_string(WEXITSTATUS(status))});
    if (WIFSIGNALED(status)) {
        const int signal = WTERMSIG(status);
        const std::string number = std::to_string(signal);
        if (const std::optional<MessageId> name = signalName(signal))
            return message(MessageId::HostEndedSignal, language,
                           {number, message(*name, language)});
        return message(MessageId::HostEndedUnnamedSignal, language, {number});
    }
    return message(MessageId::HostEndedOtherwise, language, {std::to_string(status)});
}
