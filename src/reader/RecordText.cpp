#include "RecordText.h"

#include "EditionTable.h"
#include "EscapedText.h"
#include "ReaderMessages.h"
#include "Utf8.h"
#include "WindowWords.h"

namespace {

namespace M = ReaderMessages;
namespace W = WindowWords;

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
    text += line(W::keyNumber, shown(record.keyNumber));
    text += line(W::edition, record.edition ? utf8(record.edition->text) : std::string());
    text += line(W::recordDate,
                 report.date ? utf8(report.shownDate) : shown(report.dateText) + M::notADate());
    text += line(W::membership, record.member ? W::member : W::nonMember);
    if (report.gspShown)
        text += line(W::gsp, record.gsp ? W::gspOn : W::gspOff);
    text += line(W::usage, utf8(usageText(record.usage)));
    text += checkBox(W::remote, record.remote);
    text += checkBox(W::trial, record.trial);
    text += checkBox(W::supervised, record.supervised);
    text += line(W::paymentMode, record.leased ? W::leased : W::boughtOutright);
    text += std::string(W::packs) + "\n";
    for (std::size_t i = 0; i < record.packs.size(); ++i) {
        if (i != W::smsPack || report.smsPackShown)
            text += "  " + checkBox(W::packNames[i], record.packs[i]);
    }
    text += line(W::projectNumber, shown(record.projectNumber));
    return text;
}
