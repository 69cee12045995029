/*
 * Passes each field of a key record to the window's matching setter, turning yes/no fields into
 * item positions. The setters are called without a check, so each must hold a function; an empty
 * std::function would throw.
 */
#include "RecordDisplay.h"

#include "EditionTable.h"
#include "KeyRecord.h"

namespace {

int itemOf(bool yes)
{
    return yes ? yesItem : noItem;
}

} // namespace

void showRecord(const KeyRecord& record, const RecordSetters& setters)
{
    setters.keyNumber(record.keyNumber);
    // An unknown edition is shown as empty text.
    setters.edition(record.edition ? record.edition->text : std::u16string_view());
    if (record.recordDate) {
        // Only the date setter's exceptions stop here; another setter's would end the display
        // midway.
        try {
            setters.recordDate(*record.recordDate);
        } catch (...) {
            // The picker keeps what it showed; the rest of the record is shown all the same.
        }
    }
    setters.usage(usageText(record.usage));
    setters.member(itemOf(record.member));
    setters.gsp(itemOf(record.gsp));
    setters.trial(record.trial);
    setters.supervised(record.supervised);
    setters.remote(record.remote);
    setters.projectNumber(record.projectNumber);
    setters.payment(itemOf(record.leased));
    for (std::size_t i = 0; i < record.packs.size(); ++i)
        setters.pack(i, record.packs[i]);
}
