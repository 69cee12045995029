#include "ReadCommand.h"

#include "CommandLine.h"
#include "DriverLibrary.h"
#include "ExitStatus.h"
#include "KeySource.h"
#include "Message.h"
#include "PathText.h"
#include "ReadReport.h"
#include "ReaderMessages.h"
#include "ReaderPlatform.h"
#include "RecordJson.h"
#include "RecordReads.h"
#include "RecordText.h"

#include <algorithm>
#include <memory>
#include <system_error>
#include <vector>

namespace {

namespace M = ReaderMessages;

int status(ExitStatus status)
{
    return static_cast<int>(status);
}

// Prints `text` on standard output; false, with why said on standard error, when not all of it
// reached the output.
bool printed(const Streams& streams, std::string_view program, std::string_view text)
{
    const std::optional<OutputFault> fault = streams.out(text);
    if (fault)
        streams.err(M::outputLost(program, *fault));
    return !fault;
}

// The help's page of this program: its --json, and what its exit statuses mean.
ProgramHelp helpPage()
{
    return {
        .summary = MessageId::ReaderHelpSummary,
        .options = {{"--json", MessageId::ReaderHelpJson}},
        .statuses =
            {
                {status(ExitStatus::Complete), MessageId::ReaderExitComplete},
                {status(ExitStatus::SomeReadsFailed), MessageId::ReaderExitSomeFailed},
                {status(ExitStatus::Usage), MessageId::ReaderExitUsage},
                {status(ExitStatus::NoKey), MessageId::ReaderExitNoKey},
                {status(ExitStatus::DriverFault), MessageId::ReaderExitDriverFault},
                {status(ExitStatus::OutputLost), MessageId::ReaderExitOutputLost},
            },
    };
}

int printedStatus(const Streams& streams, std::string_view program, std::string_view text,
                  ExitStatus status)
{
    return printed(streams, program, text) ? ::status(status) : ::status(ExitStatus::OutputLost);
}

std::string noKeyMessage(const KeySource& source)
{
    std::error_code error;
    switch (source.kind) {
    case KeySource::Kind::Image:
        if (!std::filesystem::is_regular_file(source.path, error))
            return M::noImage(shownPath(source.path));
        return M::imageDeliveredNothing(shownPath(source.path));
    case KeySource::Kind::Driver:
        return M::driverDeliveredNothing(shownPath(source.path));
    case KeySource::Kind::None:
        break;
    }
    return M::noKeyNamed();
}

// The key `source` names, as the window reads it: a driver makes its reads in a key host, all
// of them before the record is made, so that a driver that hangs, crashes, exits or writes past
// its buffer faults the whole command (`fault`) rather than leaving a record of half a key.
std::unique_ptr<KeyMemory> attach(const KeySource& source, std::string& fault)
{
    if (source.kind != KeySource::Kind::Driver) {
        OpenedKey opened = openKeySource(source);
        fault = std::move(opened.fault);
        return std::move(opened.key);
    }
    auto hosted = hostedDriver(source.path);
    if (const HostFault* refused = std::get_if<HostFault>(&hosted)) {
        fault = describeCause(*refused);
        return nullptr;
    }
    HostedKey& driver = *std::get<std::unique_ptr<HostedKey>>(hosted);
    HostedKey::Reads reads = driver.readAll(recordReads());
    driver.close();
    if (reads.fault) {
        fault = describeCause(*reads.fault);
        return nullptr;
    }
    return std::make_unique<RecordedReads>(std::move(reads.delivered));
}

} // namespace

int runReadCommand(std::string_view program, std::span<const char* const> arguments,
                   const Streams& streams)
{
    // --json is this program's own; the rest is the command line the window takes.
    std::vector<const char*> keyArguments;
    bool json = false;
    for (const char* argument : arguments) {
        if (std::string_view(argument) == "--json")
            json = true;
        else
            keyArguments.push_back(argument);
    }
    const std::filesystem::path installedDriver = DriverLibrary::installedPath();
    const CommandLine commandLine = parseCommandLine(keyArguments);
    switch (commandLine.action) {
    case CommandLine::Action::ShowHelp:
        return printedStatus(
            streams, program,
            helpText(program, installedDriver, HelpLayout::Terminal, userLanguage(), helpPage()),
            ExitStatus::Complete);
    case CommandLine::Action::ShowVersion:
        return printedStatus(streams, program, versionText("tesmarin-read"), ExitStatus::Complete);
    case CommandLine::Action::Invalid:
        streams.err(M::usageError(program, commandLine.error));
        return status(ExitStatus::Usage);
    case CommandLine::Action::Run:
        break;
    }

    const KeySource source = chooseKeySource(commandLine.key, processEnvironment, installedDriver);
    std::string fault;
    const std::unique_ptr<KeyMemory> key = attach(source, fault);
    if (!fault.empty()) {
        streams.err(M::driverFault(fault));
        return status(ExitStatus::DriverFault);
    }

    const RecordContext context{keyTextDecoder(), userDateFormat(), localToday()};
    const ReadReport report = readReport(*key, context, shownDate);
    if (report.outcome() == ReadReport::Outcome::NoKey) {
        streams.err(noKeyMessage(source));
        return status(ExitStatus::NoKey);
    }
    // A record that does not reach the output is lost whatever the reads gave.
    if (!printed(streams, program, json ? recordJson(report, source) : recordText(report)))
        return status(ExitStatus::OutputLost);
    if (report.outcome() == ReadReport::Outcome::Partial) {
        const auto failed = std::count_if(report.reads.begin(), report.reads.end(),
                                          [](const GroupOutcome& read) { return !read.delivered; });
        streams.err(
            M::someReadsFailed(static_cast<int>(failed), static_cast<int>(report.reads.size())));
        return status(ExitStatus::SomeReadsFailed);
    }
    return status(ExitStatus::Complete);
}
