// Prints the record date the window shows after reading the key image named, in UTF-8, or
// nothing when the date it had stays: the window itself, with its own decoder, date format and
// date field, in its own face and size, under whatever locale the environment names.
#include "CodePage936Decoder.h"
#include "KeyRecord.h"
#include "TApplication.h"
#include "TDateTimePicker.h"
#include "Unit1.h"
#include "UserDateFormat.h"
#include "VirtualKey.h"

#include <iostream>

int main(int argc, char* argv[])
{
    TApplication application(argv[0]);
    if (argc != 2)
        return 2;
    VirtualKey key(argv[1]);
    TForm1 window(key);
    window.show();

    const CodePage936Decoder decoder;
    const KeyRecord record =
        readKeyRecord(key, {decoder, userShortDateFormat(), toYearMonthDay(QDate::currentDate())});
    window.showRecord(record);
    const auto* field = window.findChild<TDateTimePicker*>(QStringLiteral("datatime"));
    if (field != nullptr && record.recordDate &&
        toYearMonthDay(field->date()) == *record.recordDate)
        std::cout << field->text().toStdString();
    return 0;
}
