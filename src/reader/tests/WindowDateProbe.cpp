// Prints the record date the window shows after reading the key image named, in UTF-8, or
// nothing when the date it had stays: the window's own decoder, date format and date picker,
// under whatever locale the environment names.
#include "CodePage936Decoder.h"
#include "KeyRecord.h"
#include "TDateTimePicker.h"
#include "UserDateFormat.h"
#include "VirtualKey.h"

#include <QApplication>
#include <iostream>
#include <stdexcept>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    if (argc != 2)
        return 2;
    VirtualKey key(argv[1]);
    const CodePage936Decoder decoder;
    const KeyRecord record =
        readKeyRecord(key, {decoder, userShortDateFormat(), toYearMonthDay(QDate::currentDate())});
    TDateTimePicker picker;
    if (!record.recordDate)
        return 0;
    try {
        picker.assignDate(toQDate(*record.recordDate));
    } catch (const std::out_of_range&) {
        return 0;
    }
    std::cout << picker.text().toStdString();
    return 0;
}
