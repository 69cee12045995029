#include "StandardStreamsPosix.h"

#include <cerrno>
#include <csignal>
#include <unistd.h>

namespace {

void ignoreSignal(int) {}

OutputFault faultOf(int error)
{
    switch (error) {
    case ENOSPC:
    case EDQUOT:
        return {OutputFault::Kind::Full, error};
    case EBADF:
        return {OutputFault::Kind::Closed, error};
    case EPIPE:
        return {OutputFault::Kind::ReaderGone, error};
    default:
        break;
    }
    return {OutputFault::Kind::Refused, error};
}

// Writes all of `text` to `descriptor`; returns the system's error number when it cannot.
int writeAll(int descriptor, std::string_view text)
{
    while (!text.empty()) {
        const ssize_t written = ::write(descriptor, text.data(), text.size());
        if (written < 0 && errno == EINTR)
            continue;
        if (written < 0)
            return errno;
        if (written == 0)
            return EIO;
        text.remove_prefix(static_cast<std::size_t>(written));
    }
    return 0;
}

} // namespace

void reportBrokenPipes()
{
    // A handler that does nothing rather than SIG_IGN: the key host and anything else the
    // program starts would inherit an ignored signal, while a handled one is back to its default
    // in them.
    struct sigaction action = {};
    action.sa_handler = ignoreSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGPIPE, &action, nullptr);
}

std::optional<OutputFault> writeOutput(std::string_view text)
{
    if (const int error = writeAll(STDOUT_FILENO, text))
        return faultOf(error);
    // Linux closes the descriptor even when close is interrupted. With nothing to print, there is
    // nothing to lose when there is no output.
    if (::close(STDOUT_FILENO) != 0 && errno != EINTR && !text.empty())
        return faultOf(errno);
    return std::nullopt;
}

void writeError(std::string_view text)
{
    writeAll(STDERR_FILENO, text);
}
