#include "ReadReport.h"

#include "EditionTable.h"
#include "RecordLayout.h"
#include "TextDecoder.h"

#include <algorithm>

namespace {

const std::string& bufferOf(const RecordOutcomes& reads, FieldGroup group)
{
    return reads[static_cast<std::size_t>(group)].buffer;
}

// Where the edition box's text is found in its list: the shortened names are no item's text.
int listPosition(const Edition* edition)
{
    if (edition == nullptr || edition->naming != Edition::Naming::Item)
        return -1;
    return edition->item;
}

} // namespace

ReadReport::Outcome ReadReport::outcome() const
{
    const auto delivered = std::count_if(reads.begin(), reads.end(),
                                         [](const GroupOutcome& read) { return read.delivered; });
    if (delivered == 0)
        return Outcome::NoKey;
    return delivered == static_cast<std::ptrdiff_t>(reads.size()) ? Outcome::Complete
                                                                  : Outcome::Partial;
}

ReadReport readReport(KeyMemory& key, const RecordContext& context, const DateDisplay& showDate)
{
    ReadReport report;
    report.record = readKeyRecord(key, context, &report.reads);
    report.editionCode = context.decoder.decode(bufferOf(report.reads, FieldGroup::ProductCode) +
                                                bufferOf(report.reads, FieldGroup::ProductCodeEnd));
    report.dateText = context.decoder.decode(bufferOf(report.reads, FieldGroup::RecordDate));
    if (report.record.recordDate && pickerCanShow(*report.record.recordDate)) {
        report.date = report.record.recordDate;
        report.shownDate = showDate(*report.date);
    }

    // The edition box of a fresh window is empty, so a key without an edition changes nothing.
    if (report.record.edition != nullptr) {
        const EditionControls controls = editionControls(listPosition(report.record.edition));
        report.gspShown = controls.gspBox != Visibility::Hidden;
        report.smsPackShown = controls.smsPack != Visibility::Hidden;
    }
    return report;
}
