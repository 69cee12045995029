#include "DriverFault.h"

#include "Message.h"
#include "PathText.h"

namespace {

// What the user can do about each fault, named at the end of its message.
MessageId remedy(DriverFault fault)
{
    switch (fault) {
    case DriverFault::NotALibrary:
        return MessageId::RemedyDriverLoader;
    case DriverFault::NotADriver:
    case DriverFault::NoRead:
        return MessageId::RemedyDriverWrongLibrary;
    case DriverFault::WrongInterface:
        return MessageId::RemedyDriverInterface;
    case DriverFault::OpenFailed:
        return MessageId::RemedyDriverOpen;
    case DriverFault::None:
    case DriverFault::Missing:
        break;
    }
    return MessageId::RemedyDriverPath;
}

} // namespace

std::string describeDriverFault(DriverFault fault, const std::filesystem::path& path,
                                std::string_view reason)
{
    return message(MessageId::DriverUnusable, {shownPath(path), reason, message(remedy(fault))});
}
