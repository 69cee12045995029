#include "ReaderMessages.h"

#include "EscapedText.h"
#include "Message.h"

namespace ReaderMessages {

namespace {

std::string line(MessageId id, std::initializer_list<std::string_view> arguments = {})
{
    return message(id, arguments) + "\n";
}

} // namespace

std::string notADate()
{
    // Appended, not prepended: GCC 12 takes inserting at the front for an overlapping copy.
    std::string text(" ");
    return text += message(MessageId::ReaderNotADate);
}

std::string usageError(std::string_view program, std::string_view error)
{
    return std::string(program) + ": " + std::string(error) + "\n" +
           line(MessageId::ReaderTryHelp, {program});
}

std::string driverFault(std::string_view fault)
{
    return sentences(fault, line(MessageId::ReaderNoRecord));
}

std::string imageDeliveredNothing(std::string_view path)
{
    return line(MessageId::ReaderImageDeliveredNothing, {path});
}

std::string driverDeliveredNothing(std::string_view path)
{
    return line(MessageId::ReaderDriverDeliveredNothing, {path});
}

std::string noKeyNamed()
{
    return line(MessageId::ReaderNothingNamed);
}

std::string noImage(std::string_view path)
{
    return line(MessageId::ReaderNoImage, {path});
}

std::string someReadsFailed(int failed, int total)
{
    return line(MessageId::ReaderSomeReadsFailed, {std::to_string(failed), std::to_string(total)});
}

std::string outputLost(std::string_view program, const OutputFault& fault)
{
    std::string reason;
    switch (fault.kind) {
    case OutputFault::Kind::Full:
        reason = message(MessageId::ReaderOutputFull);
        break;
    case OutputFault::Kind::Closed:
        reason = message(MessageId::ReaderOutputClosed);
        break;
    case OutputFault::Kind::ReaderGone:
        reason = message(MessageId::ReaderOutputReaderGone);
        break;
    case OutputFault::Kind::Refused:
        reason = message(MessageId::ReaderOutputRefused, {std::to_string(fault.code)});
        break;
    }
    return line(MessageId::ReaderOutputLost, {escapedText(program), reason});
}

} // namespace ReaderMessages
