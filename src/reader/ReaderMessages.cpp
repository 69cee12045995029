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

// The usage errors about --expect's file, said without a line break: usageError adds one.
std::string expectUnreadable(std::string_view path, std::string_view reason)
{
    return message(MessageId::ReaderExpectUnreadable, {path, reason});
}

std::string expectOtherKind(std::string_view path)
{
    return message(MessageId::ReaderExpectOtherKind, {path});
}

std::string expectNotRecord(std::string_view path, std::string_view member)
{
    return message(MessageId::ReaderExpectNotRecord, {path, member});
}

std::string difference(std::string_view label, std::string_view expected, std::string_view read)
{
    return line(MessageId::ReaderDifference, {label, expected, read});
}

std::string differs(std::size_t count, std::string_view path)
{
    return line(MessageId::ReaderDiffers, {std::to_string(count), path});
}

std::string imageExists(std::string_view program, std::string_view path)
{
    return line(MessageId::ReaderImageExists, {escapedText(program), path});
}

std::string imageNotSaved(std::string_view program, std::string_view path, std::string_view reason)
{
    return line(MessageId::ReaderImageNotSaved, {escapedText(program), path, reason});
}

} // namespace ReaderMessages
