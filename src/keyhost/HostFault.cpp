/*
 * Words a HostFault for the user. describeCause picks a message by the fault's kind and fills it
 * with the path, a remedy and whichever of detail, step and limit that kind uses; describe adds
 * how the window goes on. overrunPlace works earlier, making the text that an Overrun fault
 * carries as its detail.
 */
#include "HostFault.h"

#include "HostProtocol.h"
#include "Message.h"
#include "PathText.h"

namespace {

std::string duration(std::chrono::milliseconds length)
{
    // Nothing is rounded away: 5000 ms gives "5 s", 1500 ms stays "1500 ms", and zero gives "0 s".
    if (length.count() % 1000 == 0)
        return std::to_string(length.count() / 1000) + " s";
    return std::to_string(length.count()) + " ms";
}

std::string stepText(HostFault::Step step)
{
    // With no default label, a compiler can warn when a new step is not handled; Close leaves the
    // switch for the return below it.
    switch (step) {
    case HostFault::Step::Start:
        return message(MessageId::StepStart);
    case HostFault::Step::Open:
        return message(MessageId::StepCall, {"tesmarin_key_open"});
    case HostFault::Step::Read:
        return message(MessageId::StepRead);
    case HostFault::Step::Close:
        break;
    }
    return message(MessageId::StepCall, {"tesmarin_key_close"});
}

// What the user can do about each fault, named in its message. A driver the host refused
// carries its own, from the loader's faults.
MessageId remedy(HostFault::Kind kind)
{
    switch (kind) {
    case HostFault::Kind::Replaced:
    case HostFault::Kind::UntrustedDriver:
        return MessageId::RemedyUntrustedDriver;
    case HostFault::Kind::UntrustedHost:
        return MessageId::RemedyUntrustedHost;
    case HostFault::Kind::NotStarted:
        return MessageId::RemedyHostMissing;
    case HostFault::Kind::Unusable:
    case HostFault::Kind::TimedOut:
    case HostFault::Kind::Ended:
    case HostFault::Kind::Overrun:
    case HostFault::Kind::Garbled:
        break;
    }
    return MessageId::RemedyDriverMisbehaves;
}

} // namespace

std::string describeCause(const HostFault& fault)
{
    const std::string driver = shownPath(fault.driver);
    const std::string what = message(remedy(fault.kind));
    switch (fault.kind) {
    case HostFault::Kind::Unusable:
        return describeDriverFault(fault.loadFault, fault.driver, fault.detail);
    case HostFault::Kind::Replaced:
        // The reason is a fixed message here, and `detail` is not read.
        return message(MessageId::DriverUnusable,
                       {driver, message(MessageId::HostDriverReplaced), what});
    case HostFault::Kind::UntrustedDriver:
        return message(MessageId::HostDriverUntrusted, {driver, fault.detail, what});
    case HostFault::Kind::UntrustedHost:
        return message(MessageId::HostUntrusted, {driver, fault.detail, what});
    case HostFault::Kind::NotStarted:
        return message(MessageId::HostNotStarted, {driver, fault.detail, what});
    case HostFault::Kind::TimedOut:
        return message(MessageId::HostTimedOut,
                       {driver, stepText(fault.step), duration(fault.limit), what});
    case HostFault::Kind::Ended:
        return message(MessageId::HostEnded, {driver, stepText(fault.step), fault.detail, what});
    case HostFault::Kind::Overrun:
        return message(MessageId::HostOverrun, {driver, fault.detail, what});
    case HostFault::Kind::Garbled:
        break;
    }
    // A Garbled fault names its step but not its `detail`, so text stored there does not reach the
    // user.
    return message(MessageId::HostGarbled, {driver, stepText(fault.step), what});
}

std::string describe(const HostFault& fault)
{
    // A NotStarted fault ends with the window going on without a key, a TimedOut one with it
    // reading afresh. A new kind counts as passing until lasting() names it.
    return sentences(
        describeCause(fault),
        message(fault.lasting() ? MessageId::HostWindowNoKey : MessageId::HostWindowReadsAfresh));
}

std::string overrunPlace(std::uint32_t bytes, std::size_t asked, std::uint32_t address)
{
    const std::string askedText = std::to_string(asked);
    const std::string addressText = std::to_string(address);
    // This comes first because a guard changed to its end hides how far the write went: the
    // guard's size is then given as the least, and a larger count is cut to it.
    if (bytes >= hostProtocol::guardSize)
        return message(MessageId::HostOverrunPlaceAtLeast,
                       {std::to_string(hostProtocol::guardSize), askedText, addressText});
    if (bytes == 1)
        return message(MessageId::HostOverrunPlaceOneByte, {"1", askedText, addressText});
    // All three numbers are decimal: 3 bytes past 8 asked at address 16, with a guard longer than
    // 3, gives "3", "8" and "16".
    return message(MessageId::HostOverrunPlace, {std::to_string(bytes), askedText, addressText});
}
