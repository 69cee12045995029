#include "ReadCommand.h"

#include "CommandLine.h"
#include "EscapedText.h"
#include "ExitStatus.h"
#include "ImageFile.h"
#include "InstalledFile.h"
#include "JsonValue.h"
#include "KeyAttachment.h"
#include "KeyImage.h"
#include "KeySource.h"
#include "Message.h"
#include "PathText.h"
#include "ReadReport.h"
#include "ReaderMessages.h"
#include "ReaderOptions.h"
#include "ReaderPlatform.h"
#include "RecordComparison.h"
#include "RecordJson.h"
#include "RecordReads.h"
#include "RecordText.h"
#include "VirtualKey.h"

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <iterator>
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

// The help's page of this program: its own options, and what its exit statuses mean.
ProgramHelp helpPage()
{
    // The help names an option's file in the user's language, which a process keeps.
    static const std::string file = std::string(" ").append(message(MessageId::ReaderHelpFile));
    static const std::string saveImage = std::string(saveImageOption) + file;
    static const std::string expect = std::string(expectOption) + file;
    return {
        .summary = MessageId::ReaderHelpSummary,
        .options = {{jsonOption, MessageId::ReaderHelpJson},
                    {saveImage, MessageId::ReaderHelpSaveImage},
                    {forceOption, MessageId::ReaderHelpForce},
                    {expect, MessageId::ReaderHelpExpect}},
        .statuses =
            {
                {status(ExitStatus::Complete), MessageId::ReaderExitComplete},
                {status(ExitStatus::SomeReadsFailed), MessageId::ReaderExitSomeFailed},
                {status(ExitStatus::Usage), MessageId::ReaderExitUsage},
                {status(ExitStatus::NoKey), MessageId::ReaderExitNoKey},
                {status(ExitStatus::DriverFault), MessageId::ReaderExitDriverFault},
                {status(ExitStatus::OutputLost), MessageId::ReaderExitOutputLost},
                {status(ExitStatus::Differs), MessageId::ReaderExitDiffers},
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
    AttachedKey attached = attachKey(source);
    if (attached.refusal) {
        fault = describeCause(*attached.refusal);
        return nullptr;
    }
    if (auto* direct = std::get_if<AttachedKey::Direct>(&attached.key))
        return std::move(*direct);
    HostedKey& driver = *std::get<AttachedKey::Hosted>(attached.key);
    HostedKey::Reads reads = driver.readAll(recordReadRequests());
    driver.close();
    if (reads.fault) {
        fault = describeCause(*reads.fault);
        return nullptr;
    }
    return std::make_unique<DeliveredReads>(std::move(reads.delivered));
}

// A record --expect names is a few kilobytes; a file far larger is no record.
constexpr std::uintmax_t largestExpectedFile = 1 << 20;

// The record in the file --expect names: a record written by --json, else a key image read as
// the key is read now; or the usage error that says why there is none.
std::variant<ComparedFields, std::string> expectedRecord(const std::filesystem::path& file,
                                                         const RecordContext& context)
{
    const std::string shown = shownPath(file);
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(file, error);
    if (error)
        return M::expectUnreadable(shown, error.message());
    if (size > largestExpectedFile)
        return M::expectOtherKind(shown);
    std::ifstream in(file, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), {}};
    if (!in.good() && !in.eof())
        return M::expectUnreadable(shown, std::generic_category().message(errno));

    if (const std::optional<JsonValue> json = parseJson(bytes); json && json->member("format")) {
        const JsonValue& format = *json->member("format");
        if (format.kind != JsonValue::Kind::Number ||
            format.text != std::to_string(recordJsonVersion))
            return M::expectNotRecord(shown, "format");
        auto fields = comparedFields(*json);
        if (const std::string* member = std::get_if<std::string>(&fields))
            return M::expectNotRecord(shown, *member);
        return fields;
    }
    if (bytes.size() != keyImageSize)
        return M::expectOtherKind(shown);
    VirtualKey image(file);
    return comparedFields(readReport(image, context, shownDate));
}

// The differences as text: one line each, a text in quotes, a check box as the record shows it.
std::string differencesText(const std::vector<FieldDifference>& differences)
{
    const auto shown = [](const FieldValue& value) {
        if (const bool* checked = std::get_if<bool>(&value))
            return std::string(*checked ? M::tickedBox : M::untickedBox);
        // Appended, not prepended: GCC 12 takes inserting at the front for an overlapping copy.
        return std::string("\"").append(escapedText(std::get<std::string>(value))).append("\"");
    };
    std::string text;
    for (const FieldDifference& difference : differences)
        text += M::difference(difference.label, shown(difference.expected), shown(difference.read));
    return text;
}

// Saves what the key delivered at `path`; false, with why said on standard error, when the image
// is not written.
bool savedImage(const Streams& streams, std::string_view program, const ReadReport& report,
                const std::filesystem::path& path, bool replace)
{
    const std::optional<ImageFileFault> fault =
        writeImageFile(path, keyImage(report.reads), replace);
    if (fault)
        streams.err(fault->exists ? M::imageExists(program, shownPath(path))
                                  : M::imageNotSaved(program, shownPath(path), fault->reason));
    return !fault;
}

} // namespace

int runReadCommand(std::string_view program, std::span<const char* const> arguments,
                   const Streams& streams)
{
    const ReaderOptions options = readerOptions(arguments);
    const std::filesystem::path driverBesideProgram = installedDriver();
    const CommandLine commandLine = parseCommandLine(options.keyArguments);
    switch (commandLine.action) {
    case CommandLine::Action::ShowHelp:
        return printedStatus(streams, program,
                             helpText(program, driverBesideProgram, HelpLayout::Terminal,
                                      userLanguage(), helpPage()),
                             ExitStatus::Complete);
    case CommandLine::Action::ShowVersion:
        return printedStatus(streams, program, versionText("tesmarin-read"), ExitStatus::Complete);
    case CommandLine::Action::Invalid:
        streams.err(M::usageError(program, commandLine.error));
        return status(ExitStatus::Usage);
    case CommandLine::Action::Run:
        break;
    }
    if (!options.error.empty()) {
        streams.err(M::usageError(program, options.error));
        return status(ExitStatus::Usage);
    }

    const RecordContext context{keyTextDecoder(), userDateFormat(), localToday()};
    std::optional<ComparedFields> expected;
    if (options.expect) {
        auto found = expectedRecord(*options.expect, context);
        if (const std::string* error = std::get_if<std::string>(&found)) {
            streams.err(M::usageError(program, *error));
            return status(ExitStatus::Usage);
        }
        expected = std::move(std::get<ComparedFields>(found));
    }

    const KeySource source =
        chooseKeySource(commandLine.key, processEnvironment, driverBesideProgram);
    std::string fault;
    const std::unique_ptr<KeyMemory> key = attach(source, fault);
    if (!fault.empty()) {
        streams.err(M::driverFault(fault));
        return status(ExitStatus::DriverFault);
    }

    const ReadReport report = readReport(*key, context, shownDate);
    if (report.outcome() == ReadReport::Outcome::NoKey) {
        streams.err(noKeyMessage(source));
        return status(ExitStatus::NoKey);
    }
    // The image first, so that the JSON can say where it went.
    const bool saved = !options.saveImage ||
                       savedImage(streams, program, report, *options.saveImage, options.force);
    RecordJsonAdditions additions;
    if (options.saveImage && saved)
        additions.savedImage = *options.saveImage;
    if (expected)
        additions.differences = fieldDifferences(*expected, comparedFields(report));
    const std::string output =
        options.json
            ? recordJson(report, source, additions)
            : recordText(report) +
                  differencesText(additions.differences.value_or(std::vector<FieldDifference>{}));
    // A record or an image that does not reach its file is lost whatever the reads gave.
    if (!printed(streams, program, output) || !saved)
        return status(ExitStatus::OutputLost);
    if (report.outcome() == ReadReport::Outcome::Partial) {
        const auto failed = std::count_if(report.reads.begin(), report.reads.end(),
                                          [](const GroupOutcome& read) { return !read.delivered; });
        streams.err(
            M::someReadsFailed(static_cast<int>(failed), static_cast<int>(report.reads.size())));
    }
    if (additions.differences && !additions.differences->empty()) {
        streams.err(M::differs(additions.differences->size(), shownPath(*options.expect)));
        return status(ExitStatus::Differs);
    }
    return status(report.outcome() == ReadReport::Outcome::Partial ? ExitStatus::SomeReadsFailed
                                                                   : ExitStatus::Complete);
}
