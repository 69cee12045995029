#include "RecordText.h"

#include "EditionTable.h"
#include "EscapedText.h"
#include "ReaderMessages.h"
#include "Utf8.h"

namespace {

namespace M = ReaderMessages;

// A text field shows its text up to the first NUL.
std::string shown(std::u16string_view text)
{
    return utf8(text.substr(0, text.find(u'\0')));
}

// The key's text, whatever a driver put there, cannot break the record's lines or send the
// terminal a command.
std::string line(std::string_view caption, std::string_view value)
{
    return std::string(caption) + escapedText(value) + "\n";
}

std::string checkBox(std::string_view caption, bool checked)
{
    return std::string(checked ? M::ticked : M::unticked) + std::string(caption) + "\n";
}

} // namespace

std::string recordText(const ReadReport& report)
{
    const KeyRecord& record = report.record;
    std::string text;
    text += line(M::keyNumber, shown(record.keyNumber));
    text += line(M::edition, record.edition ? utf8(record.edition->text) : std::string());
    text += line(M::recordDate,
                 report.date ? utf8(report.shownDate) : shown(report.dateText) + M::notADate());
    text += line(M::membership, record.member ? M::member : M::nonMember);
    if (report.gspShown)
        text += line(M::gsp, record.gsp ? M::gspOn : M::gspOff);
    text += line(M::usage, utf8(usageText(record.usage)));
    text += checkBox(M::remote, record.remote);
    text += checkBox(M::trial, record.trial);
    text += checkBox(M::supervised, record.supervised);
    text += line(M::paymentMode, record.leased ? M::leased : M::boughtOutright);
    text += std::string(M::packs) + "\n";
    for (std::size_t i = 0; i < record.packs.size(); ++i) {
        if (i != smsPack || report.smsPackShown)
            text += "  " + checkBox(M::packNames[i], record.packs[i]);
    }
    text += line(M::projectNumber, shown(record.projectNumber));
    return text;
}
