#include "ReaderMessages.h"

#include "EscapedText.h"
#include "Message.h"
#include "TerminalText.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace ReaderMessages {

namespace {

// Wide enough for an 80-column terminal.
constexpr std::size_t terminalColumns = 79;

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

std::string helpText(std::string_view program, std::string_view installedDriver)
{
    const std::string path = message(MessageId::HelpPath);
    const std::vector<std::pair<std::string, std::string>> options = {
        {"--json", message(MessageId::ReaderHelpJson)},
        {std::string("--key-driver ").append(path), message(MessageId::HelpKeyDriver)},
        {std::string("--key-image ").append(path), message(MessageId::HelpKeyImage)},
        {"--help", message(MessageId::HelpHelp)},
        {"--version", message(MessageId::HelpVersion)},
    };
    std::string text = line(MessageId::HelpUsage, {program}) + line(MessageId::ReaderHelpSummary);
    text += "\n";
    std::size_t nameWidth = 0;
    for (const auto& option : options)
        nameWidth = std::max(nameWidth, terminalWidth(option.first));
    for (const auto& [name, description] : options) {
        text.append("  ").append(name).append(nameWidth - terminalWidth(name) + 2, ' ');
        text.append(description).append("\n");
    }
    text += "\n";
    text += wrapForTerminal(
        message(MessageId::HelpKeyChoice, {"TESMARIN_KEY_DRIVER", "TESMARIN_KEY_IMAGE"}),
        terminalColumns);
    if (!installedDriver.empty())
        text.append(line(MessageId::HelpInstalledDriver))
            .append("  ")
            .append(installedDriver)
            .append("\n");
    text.append("\n").append(line(MessageId::ReaderHelpExitStatus));
    const std::pair<int, MessageId> statuses[] = {
        {0, MessageId::ReaderExitComplete},    {1, MessageId::ReaderExitSomeFailed},
        {2, MessageId::ReaderExitUsage},       {3, MessageId::ReaderExitNoKey},
        {4, MessageId::ReaderExitDriverFault}, {5, MessageId::ReaderExitOutputLost},
    };
    for (const auto& [status, id] : statuses)
        text.append("  ").append(std::to_string(status)).append("  ").append(line(id));
    return text;
}

std::string versionText()
{
    return "tesmarin-read " TESMARIN_VERSION "\n";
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
