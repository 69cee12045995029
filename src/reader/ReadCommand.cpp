#include "ReadCommand.h"

#include "CommandLine.h"
#include "DriverLibrary.h"
#include "ExitStatus.h"
#include "KeySource.h"
#include "PathText.h"
#include "ReadReport.h"
#include "ReaderMessages.h"
#include "ReaderPlatform.h"
#include "RecordJson.h"
#include "RecordText.h"

#include <algorithm>
#include <system_error>
#include <vector>

namespace {

namespace M = ReaderMessages;

int status(ExitStatus status)
{
    return static_cast<int>(status);
}

std::string noKeyMessage(const KeySource& source)
{
    std::error_code error;
    switch (source.kind) {
    case KeySource::Kind::Image:
        if (!std::filesystem::is_regular_file(source.path, error))
            return M::noImage(pathText(source.path));
        return M::imageDeliveredNothing(pathText(source.path));
    case KeySource::Kind::Driver:
        return M::driverDeliveredNothing(pathText(source.path));
    case KeySource::Kind::None:
        break;
    }
    return M::noKeyNamed();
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
        streams.out(M::helpText(program, pathText(installedDriver)));
        return status(ExitStatus::Complete);
    case CommandLine::Action::ShowVersion:
        streams.out(M::versionText());
        return status(ExitStatus::Complete);
    case CommandLine::Action::Invalid:
        streams.err(M::usageError(program, commandLine.error));
        return status(ExitStatus::Usage);
    case CommandLine::Action::Run:
        break;
    }

    const KeySource source = chooseKeySource(commandLine.key, processEnvironment, installedDriver);
    const OpenedKey opened = openKeySource(source);
    if (!opened.fault.empty()) {
        streams.err(M::driverFault(opened.fault));
        return status(ExitStatus::DriverFault);
    }

    const RecordContext context{keyTextDecoder(), userDateFormat(), localToday()};
    const ReadReport report = readReport(*opened.key, context, shownDate);
    if (report.outcome() == ReadReport::Outcome::NoKey) {
        streams.err(noKeyMessage(source));
        return status(ExitStatus::NoKey);
    }
    streams.out(json ? recordJson(report, source) : recordText(report));
    if (report.outcome() == ReadReport::Outcome::Partial) {
        const auto failed = std::count_if(report.reads.begin(), report.reads.end(),
                                          [](const GroupOutcome& read) { return !read.delivered; });
        streams.err(
            M::someReadsFailed(static_cast<int>(failed), static_cast<int>(report.reads.size())));
        return status(ExitStatus::SomeReadsFailed);
    }
    return status(ExitStatus::Complete);
}
