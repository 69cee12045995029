#include "HostFault.h"

#include "PathText.h"

namespace {

std::string duration(std::chrono::milliseconds waited)
{
    if (waited.count() % 1000 == 0)
        return std::to_string(waited.count() / 1000) + " s";
    return std::to_string(waited.count()) + " ms";
}

std::string stepText(HostFault::Step step)
{
    switch (step) {
    case HostFault::Step::Start:
        return "its start";
    case HostFault::Step::Open:
        return "tesmarin_key_open";
    case HostFault::Step::Read:
        return "a read";
    case HostFault::Step::Close:
        break;
    }
    return "tesmarin_key_close";
}

} // namespace

std::string describe(const HostFault& fault)
{
    const std::string driver = pathText(fault.driver);
    const std::string noKey = " The window runs with no key attached.";
    const std::string again = " The read goes on as with no key attached; the next read starts "
                              "the driver afresh.";
    switch (fault.kind) {
    case HostFault::Kind::Unusable:
        return fault.detail + noKey;
    case HostFault::Kind::UntrustedDriver:
        return "The key driver " + driver + " is not loaded: " + fault.detail + "." + noKey;
    case HostFault::Kind::UntrustedHost:
        return "The key host " + driver + " is not used: " + fault.detail + "." + noKey;
    case HostFault::Kind::NotStarted:
        return "The key driver " + driver + " cannot be used: its host could not be started (" +
               fault.detail + ")." + noKey;
    case HostFault::Kind::TimedOut:
        return "The key driver " + driver + " did not answer " + stepText(fault.step) + " within " +
               duration(fault.waited) + ", and was stopped." + again;
    case HostFault::Kind::Ended:
        return "The key driver " + driver + " stopped during " + stepText(fault.step) +
               ": its host " + fault.detail + "." + again;
    case HostFault::Kind::Overrun:
        return "The key driver " + driver + " wrote past the end of a read's buffer (" +
               fault.detail + "), and was stopped." + again;
    case HostFault::Kind::Garbled:
        break;
    }
    return "The key driver " + driver + "'s host gave an answer that makes no sense during " +
           stepText(fault.step) + ", and was stopped." + again;
}
