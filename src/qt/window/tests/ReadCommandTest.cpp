/*
 * Reads key images through the read button of a real TForm1 and compares what its controls then
 * show with what the record should give. shownBy() captures the window as a map from control name
 * to value, and the expected maps are built by laying changes over base states such as fullShown()
 * and noKeyShown(). The table-driven tests pass their images through a temporary file and
 * VirtualKey, sampleKey() opens a stored key file, and readsAndBuffers() uses RecordingKey to look
 * at the reads themselves. A window keeps state from one read to the next, notably the picker's
 * date, so the order of images within a row matters.
 */
#include "EditionTable.h"
#include "KeyImageFile.h"
#include "KeyMemory.h"
#include "QtText.h"
#include "RecordLayout.h"
#include "TComboBox.h"
#include "TDateTimePicker.h"
#include "TEdit.h"
#include "TestMain.h"
#include "Unit1.h"
#include "VirtualKey.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QList>
#include <QVariantMap>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

using namespace std::string_view_literals;

// A byte run written as a literal, NULs inside it included.
template <std::size_t Size> QByteArray raw(const char (&bytes)[Size])
{
    // Size counts the literal's terminating NUL, which is dropped here; NULs written inside stay.
    // raw("    \0") has Size 6 and gives five bytes, four blanks and a NUL.
    return QByteArray(bytes, Size - 1);
}

QString blanks(int count)
{
    return QString(count, u' ');
}

// The byte form of blanks(), for comparing with a read buffer rather than with the text of a
// control.
QByteArray blankBytes(int count)
{
    return QByteArray(count, ' ');
}

// The picker's date until a record date converts.
const QDate initialDate(2003, 7, 5);

// Index i is the box of the flag at position i of the packs group, so the order must follow the
// record: index 0 is CheckBox4, index 9 is CheckBox13.
const QStringList packBoxes = {QStringLiteral("CheckBox4"),  QStringLiteral("CheckBox5"),
                               QStringLiteral("CheckBox6"),  QStringLiteral("CheckBox7"),
                               QStringLiteral("CheckBox8"),  QStringLiteral("CheckBox9"),
                               QStringLiteral("CheckBox10"), QStringLiteral("CheckBox11"),
                               QStringLiteral("CheckBox12"), QStringLiteral("CheckBox13")};

// What the controls of the field map show, by control name: edit and edition/usage texts,
// item positions of the membership, GSP and payment boxes, check states and the picker's date.
using Shown = QVariantMap;

// A control that cannot be found is left out of the map instead of ending the run; compareShown()
// then reports it by name as "no such control".
Shown shownBy(const TForm1& form)
{
    Shown shown;
    for (const char* name : {"Edit2", "Edit10"}) {
        if (const auto* edit = form.findChild<TEdit*>(name))
            shown.insert(name, edit->text());
    }
    for (const char* name : {"FlatComboBox1", "FlatComboBox2"}) {
        if (const auto* box = form.findChild<TComboBox*>(name))
            shown.insert(name, box->text());
    }
    // These boxes are compared by item position, so the expected values must be integers, unlike
    // the texts of the two boxes above.
    for (const char* name : {"FlatComboBox3", "FlatComboBox4", "FlatComboBox5"}) {
        if (const auto* box = form.findChild<TComboBox*>(name))
            shown.insert(name, box->itemIndex());
    }
    if (const auto* picker = form.findChild<TDateTimePicker*>("datatime"))
        shown.insert("datatime", picker->date());
    // CheckBox1 to CheckBox3 are the trial, supervision and remote-edition flags; CheckBox4 to
    // CheckBox13 are the ten packs.
    for (int i = 1; i <= 13; ++i) {
        const QString name = QStringLiteral("CheckBox%1").arg(i);
        if (const auto* box = form.findChild<QCheckBox*>(name))
            shown.insert(name, box->isChecked());
    }
    return shown;
}

// Blanks and NULs must be visible in a failure message.
QString describe(const QVariant& value)
{
    // compareShown() looks values up by name, and a name missing from the map comes back as an
    // invalid QVariant.
    if (!value.isValid())
        return QStringLiteral("nothing (no such control)");
    // The quotes make leading and trailing blanks countable, and a NUL is printed as \0 because it
    // could otherwise cut the message short.
    if (value.typeId() == QMetaType::QString)
        return u'"' + value.toString().replace(QChar::Null, QStringLiteral("\\0")) + u'"';
    if (value.typeId() == QMetaType::QDate)
        return value.toDate().toString(Qt::ISODate);
    return value.toString();
}

// Checks just the names in `expected`; further entries in `actual` are ignored, so an expected map
// must name each control that matters. QVERIFY2 returns from this function and not from the test
// that called it, which is why the tests here call it as their last step.
void compareShown(const Shown& actual, const Shown& expected)
{
    for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
        const QVariant value = actual.value(it.key());
        QVERIFY2(value == it.value(),
                 qPrintable(QStringLiteral("%1 shows %2, expected %3")
                                .arg(it.key(), describe(value), describe(it.value()))));
    }
}

// Works on its own copy of `shown`. An entry in `changes` replaces the one of the same name or is
// added if there is none, which is how the pack boxes join the other fields in the base states.
Shown with(Shown shown, const Shown& changes)
{
    for (auto it = changes.cbegin(); it != changes.cend(); ++it)
        shown.insert(it.key(), it.value());
    return shown;
}

// The ten pack check boxes from ten "1"/"0" characters, CheckBox4 first.
Shown packsShown(const char (&flags)[11])
{
    // The parameter type admits exactly ten characters and the terminator, so a string of the
    // wrong length does not compile. "1010000001" ticks CheckBox4, CheckBox6 and CheckBox13.
    Shown shown;
    for (int i = 0; i < 10; ++i)
        shown.insert(packBoxes[i], flags[i] == '1');
    return shown;
}

// After a read from a key that delivers nothing: the buffers keep their blanks.
Shown noKeyShown()
{
    // The date given here holds for a window that has not yet read a valid date. After one, the
    // picker keeps that date, and the row must override this entry.
    return with({{"Edit2", blanks(5)},
                 {"FlatComboBox1", QString()},
                 {"datatime", initialDate},
                 {"FlatComboBox2", QString()},
                 {"FlatComboBox3", 0},
                 {"FlatComboBox4", 0},
                 {"CheckBox1", false},
                 {"CheckBox2", false},
                 {"CheckBox3", false},
                 {"Edit10", blanks(6)},
                 {"FlatComboBox5", 0}},
                packsShown("0000000000"));
}

// A key that delivers blanks all through the record reads like no key, except that the key
// number's five blanks now follow the leading one.
Shown blankKeyShown()
{
    // The key-number buffer starts as five blanks and a NUL. Five delivered blanks land on its
    // last five bytes and overwrite the NUL, so the text grows from five blanks to six.
    return with(noKeyShown(), {{"Edit2", blanks(6)}});
}

// Picked by position, so reordering editionTable would silently point the SMS row at another
// edition. Its code and text are taken from the same entry and stay a matching pair.
const Edition& smsEntry = editionTable[44];

// What the window shows after reading fullKeyImage().
Shown fullShown()
{
    // Positions and check states are all 1 or true where noKeyShown() has 0 or false, so a field
    // that a read failed to set is noticed. The blank before K0042 comes from the buffer, not from
    // the key.
    return with({{"Edit2", QStringLiteral(" K0042")},
                 {"FlatComboBox1", toQString(networkEdition.text)},
                 {"datatime", QDate(2024, 3, 15)},
                 {"FlatComboBox2", QStringLiteral("网络服务器")},
                 {"FlatComboBox3", 1},
                 {"FlatComboBox4", 1},
                 {"CheckBox1", true},
                 {"CheckBox2", true},
                 {"CheckBox3", true},
                 {"Edit10", QStringLiteral("P12345")},
                 {"FlatComboBox5", 1}},
                packsShown("1111111111"));
}

// A full record with `bytes` written over the start of `group`.
QByteArray fullRecordWith(FieldGroup group, std::string_view bytes)
{
    // Only as many bytes as are given change; the rest of the group keeps its full-record value.
    // "I" in the usage and membership group leaves membership alone, and "0" in the packs clears
    // pack 1 alone.
    return qBytesOf(fullKeyImage().put(group, bytes));
}

// Every position that only "1" sets: GSP option, the three flags, payment mode, the ten packs.
QByteArray everyFlag(char flag)
{
    KeyImage image = fullKeyImage();
    // Each of these groups holds two one-byte flags, hence two characters. The strings are built
    // with a count so that a NUL flag is written like any other byte.
    for (FieldGroup group : {FieldGroup::GspAndTrial, FieldGroup::SupervisedAndRemote})
        image.put(group, std::string(2, flag));
    return qBytesOf(image.put(FieldGroup::PaymentMode, std::string(1, flag))
                        .put(FieldGroup::Packs, std::string(10, flag)));
}

Shown everyFlagClearShown()
{
    // Membership is not listed because everyFlag() leaves its byte untouched, so FlatComboBox3
    // must still show 1.
    return with(fullShown(), with({{"FlatComboBox4", 0},
                                   {"CheckBox1", false},
                                   {"CheckBox2", false},
                                   {"CheckBox3", false},
                                   {"FlatComboBox5", 0}},
                                  packsShown("0000000000")));
}

// Stands for "no key attached" in a list of reads: the image file is not there at all.
const QByteArray noKey;

// click() runs directly connected slots before it returns, so callers inspect the window straight
// afterwards. The result must be checked: false means there was no button and nothing was read.
bool clickRead(TForm1& form)
{
    auto* button = form.findChild<QAbstractButton*>("Button1");
    if (button == nullptr)
        return false;
    button->click();
    return true;
}

// A key that records each read: where, how many bytes, and what the buffer held when it was
// handed over. It delivers a full record, in which no field is blank, so a buffer that is not
// filled again before a read would show what the read before it left there.
class RecordingKey : public KeyMemory
{
public:
    struct Read
    {
        std::int32_t address;
        std::int32_t count;
        // The buffer as the window prepared it, before this key wrote into it.
        QByteArray before;
    };

    bool read(std::int32_t address, std::int32_t count, char* buffer) override
    {
        // The bytes must be copied before the loop below overwrites the buffer; QByteArray makes a
        // deep copy of them here.
        reads.append({address, count, QByteArray(buffer, count)});
        const std::string record = fullKeyImage().bytes();
        // at() throws if a read reaches outside the full record, so a wrong address or count
        // cannot pass unnoticed.
        for (std::int32_t i = 0; i < count; ++i)
            buffer[i] = record.at(std::size_t(address + i));
        return true;
    }

    // In order of arrival and not cleared between clicks, so two clicks leave two full sequences
    // one after the other.
    QList<Read> reads;
};

} // namespace

// Each test function, and each row of a table, builds its own window, so control states cannot
// leak from one case to the next. Qt Test runs a slot once per row of the slot with the same name
// and the suffix _data.
class ReadCommandTest : public QObject
{
    Q_OBJECT

private slots:
    void fieldMap_data();
    void fieldMap();
    void packsTickedByTheOperator_data();
    void packsTickedByTheOperator();
    void readsAndBuffers();
    void sampleKey();
};

void ReadCommandTest::fieldMap_data()
{
    // Images are read one after the other by the same window; the last column is what the
    // window shows after the last of them.
    QTest::addColumn<QByteArrayList>("reads");
    // Shown is an alias of QVariantMap, a type Qt's meta-type system already knows, so it can be a
    // column without being declared.
    QTest::addColumn<Shown>("expected");

    const QByteArray full = qBytesOf(fullKeyImage());

    QTest::newRow("no key attached") << QByteArrayList{noKey} << noKeyShown();
    QTest::newRow("blank key") << QByteArrayList{qBytesOf(
                                      KeyImage().put(FieldGroup::KeyNumber, std::string(55, ' ')))}
                               << blankKeyShown();
    QTest::newRow("full record") << QByteArrayList{full} << fullShown();

    // The image ends after three bytes. They land behind the leading blank, the next buffer byte
    // keeps its blank and the last its NUL, which gives " ABC ". The groups after it receive
    // nothing.
    QTest::newRow("key number cut short by the end of the key")
        << QByteArrayList{qBytesOf(KeyImage().put(FieldGroup::KeyNumber, "ABC"))}
        << with(noKeyShown(), {{"Edit2", QStringLiteral(" ABC ")}});
    // The text ends at the first NUL, here right after the leading blank, although four letters
    // follow it in the buffer.
    QTest::newRow("key number starting with NUL")
        << QByteArrayList{fullRecordWith(FieldGroup::KeyNumber, "\0ABCD"sv)}
        << with(fullShown(), {{"Edit2", blanks(1)}});
    QTest::newRow("key number with NUL inside")
        << QByteArrayList{fullRecordWith(FieldGroup::KeyNumber, "AB\0CD"sv)}
        << with(fullShown(), {{"Edit2", QStringLiteral(" AB")}});
    // 0xB9 0xB7 is one character in code page 936, so five bytes show as four characters. The
    // literal is split because a hex escape would otherwise take in the digits that follow.
    QTest::newRow("key number in Chinese")
        << QByteArrayList{fullRecordWith(FieldGroup::KeyNumber, "\xB9\xB7"
                                                                "123")}
        << with(fullShown(), {{"Edit2", QStringLiteral(" 狗123")}});
    // Shown as Windows shows code page 936: 0xFF is a private-use character, and a lead byte
    // takes the next byte with it whether or not the two make a character.
    QTest::newRow("key number with byte 0xFF")
        << QByteArrayList{fullRecordWith(FieldGroup::KeyNumber, "\xFF"
                                                                "ABCD")}
        << with(fullShown(), {{"Edit2", QStringLiteral(" \uF8F5ABCD")}});
    // 0x81 is a lead byte and takes the blank with it; the pair is no character and shows as a
    // single question mark, while B and C survive.
    QTest::newRow("key number with a lead byte before a blank")
        << QByteArrayList{fullRecordWith(FieldGroup::KeyNumber, "A\x81 BC")}
        << with(fullShown(), {{"Edit2", QStringLiteral(" A?BC")}});
    // Here the lead byte is the last of the five and has no partner within the key number, yet it
    // still shows as a question mark.
    QTest::newRow("key number ending in half a character")
        << QByteArrayList{fullRecordWith(FieldGroup::KeyNumber, "ABCD\x81")}
        << with(fullShown(), {{"Edit2", QStringLiteral(" ABCD?")}});

    // The seventh flag is the one 0, and index 6 of packBoxes is CheckBox10. The edition read from
    // the key must not tick that box by itself.
    QTest::newRow("SMS edition with its pack flag clear")
        << QByteArrayList{qBytesOf(fullKeyImage()
                                       .put(FieldGroup::ProductCode, smsEntry.code)
                                       .put(FieldGroup::Packs, "1111110111"))}
        << with(fullShown(), {{"FlatComboBox1", toQString(smsEntry.text)}, {"CheckBox10", false}});

    // Blanks before the year and before the month are accepted, and the ten bytes still give 5
    // March 2024.
    QTest::newRow("date with blanks before its numbers")
        << QByteArrayList{fullRecordWith(FieldGroup::RecordDate, " 2024/ 3/5")}
        << with(fullShown(), {{"datatime", QDate(2024, 3, 5)}});
    // A trailing blank is accepted elsewhere in this table, as in "2025/12/1 ", but a trailing NUL
    // makes the whole date fail and the picker stays as it was.
    QTest::newRow("date followed by NUL")
        << QByteArrayList{fullRecordWith(FieldGroup::RecordDate, "2024/3/15\0"sv)}
        << with(fullShown(), {{"datatime", initialDate}});
    QTest::newRow("date followed by a tab")
        << QByteArrayList{fullRecordWith(FieldGroup::RecordDate, "2024/3/15\t")}
        << with(fullShown(), {{"datatime", initialDate}});
    QTest::newRow("blank date") << QByteArrayList{fullRecordWith(FieldGroup::RecordDate,
                                                                 std::string(10, ' '))}
                                << with(fullShown(), {{"datatime", initialDate}});
    QTest::newRow("date with the day first")
        << QByteArrayList{fullRecordWith(FieldGroup::RecordDate, "15/3/2024 ")}
        << with(fullShown(), {{"datatime", initialDate}});
    // A well-formed calendar date can still be refused. The picker then keeps its date and does
    // not move to the nearest one it could show.
    QTest::newRow("date the picker cannot show")
        << QByteArrayList{fullRecordWith(FieldGroup::RecordDate, "1600/12/31")}
        << with(fullShown(), {{"datatime", initialDate}});

    QTest::newRow("usage I") << QByteArrayList{fullRecordWith(FieldGroup::UsageAndMembership, "I")}
                             << with(fullShown(),
                                     {{"FlatComboBox2", QStringLiteral("网络客户端")}});
    QTest::newRow("usage i") << QByteArrayList{fullRecordWith(FieldGroup::UsageAndMembership, "i")}
                             << with(fullShown(), {{"FlatComboBox2", QString()}});
    QTest::newRow("usage s") << QByteArrayList{fullRecordWith(FieldGroup::UsageAndMembership, "s")}
                             << with(fullShown(), {{"FlatComboBox2", QString()}});
    QTest::newRow("usage blank") << QByteArrayList{fullRecordWith(FieldGroup::UsageAndMembership,
                                                                  " ")}
                                 << with(fullShown(), {{"FlatComboBox2", QString()}});
    QTest::newRow("usage NUL") << QByteArrayList{fullRecordWith(FieldGroup::UsageAndMembership,
                                                                "\0"sv)}
                               << with(fullShown(), {{"FlatComboBox2", QString()}});
    // S keeps the usage at its full-record value, so the membership position is the one difference
    // from fullShown().
    QTest::newRow("membership h") << QByteArrayList{fullRecordWith(FieldGroup::UsageAndMembership,
                                                                   "Sh")}
                                  << with(fullShown(), {{"FlatComboBox3", 0}});

    QTest::newRow("NUL in every flag") << QByteArrayList{everyFlag('\0')} << everyFlagClearShown();
    QTest::newRow("blank in every flag") << QByteArrayList{everyFlag(' ')} << everyFlagClearShown();
    QTest::newRow("0 in every flag") << QByteArrayList{everyFlag('0')} << everyFlagClearShown();
    // A small l looks like a 1 but is a different byte, and must clear the flags as 0, blank and
    // NUL do.
    QTest::newRow("letter l in every flag")
        << QByteArrayList{everyFlag('l')} << everyFlagClearShown();
    // The four rows from here set one flag of a pair and clear the other. If the two positions of
    // a group were swapped in the window, a row with both flags equal would not show it.
    QTest::newRow("GSP option alone")
        << QByteArrayList{fullRecordWith(FieldGroup::GspAndTrial, "10")}
        << with(fullShown(), {{"FlatComboBox4", 1}, {"CheckBox1", false}});
    QTest::newRow("trial flag alone")
        << QByteArrayList{fullRecordWith(FieldGroup::GspAndTrial, "01")}
        << with(fullShown(), {{"FlatComboBox4", 0}, {"CheckBox1", true}});
    QTest::newRow("supervision flag alone")
        << QByteArrayList{fullRecordWith(FieldGroup::SupervisedAndRemote, "10")}
        << with(fullShown(), {{"CheckBox2", true}, {"CheckBox3", false}});
    QTest::newRow("remote-edition flag alone")
        << QByteArrayList{fullRecordWith(FieldGroup::SupervisedAndRemote, "01")}
        << with(fullShown(), {{"CheckBox2", false}, {"CheckBox3", true}});
    // Uneven patterns tie each position to its own box: 1, 3 and 10 are CheckBox4, CheckBox6 and
    // CheckBox13, and in the next row 2 and 7 are CheckBox5 and CheckBox10.
    QTest::newRow("packs 1, 3 and 10")
        << QByteArrayList{fullRecordWith(FieldGroup::Packs, "1010000001")}
        << with(fullShown(), packsShown("1010000001"));
    QTest::newRow("packs 2 and 7")
        << QByteArrayList{fullRecordWith(FieldGroup::Packs, "0100001000")}
        << with(fullShown(), packsShown("0100001000"));
    // Flags are single bytes: a double-byte character takes up two pack positions.
    QTest::newRow("Chinese text in the packs")
        << QByteArrayList{fullRecordWith(FieldGroup::Packs, "\xB9\xB7"
                                                            "11111111")}
        << with(fullShown(), packsShown("0011111111"));

    // Like the key number, the project number ends at its first NUL; without one, all six
    // characters show.
    QTest::newRow("project number of two letters then NULs")
        << QByteArrayList{fullRecordWith(FieldGroup::ProjectNumber, "AB\0\0\0\0"sv)}
        << with(fullShown(), {{"Edit10", QStringLiteral("AB")}});
    QTest::newRow("project number in Chinese")
        << QByteArrayList{fullRecordWith(FieldGroup::ProjectNumber, "\xCF\xEE\xC4\xBF"
                                                                    "01")}
        << with(fullShown(), {{"Edit10", QStringLiteral("项目01")}});

    // The payment byte lies directly before pack 1, so this row and the next give the two opposite
    // values to catch a read that is off by one.
    QTest::newRow("payment 0 before pack 1 set")
        << QByteArrayList{fullRecordWith(FieldGroup::PaymentMode, "0")}
        << with(fullShown(), {{"FlatComboBox5", 0}, {"CheckBox4", true}});
    QTest::newRow("payment 1 before pack 1 clear")
        << QByteArrayList{fullRecordWith(FieldGroup::Packs, "0")}
        << with(fullShown(), {{"FlatComboBox5", 1}, {"CheckBox4", false}});

    // A key that ends inside a group: what the key does not deliver must read as blanks, not
    // as what the read before left in the same buffer.
    QTest::newRow("key ending inside the project number")
        << QByteArrayList{qBytesOf(KeyImage()
                                       .put(FieldGroup::RecordDate, "2024/3/15 ")
                                       .put(FieldGroup::ProjectNumber, "AB"))}
        << with(blankKeyShown(),
                {{"datatime", QDate(2024, 3, 15)}, {"Edit10", QStringLiteral("AB    ")}});
    // The addresses below the supervision flags are filled with blanks by put(), so the key number
    // is delivered as five blanks and blankKeyShown() is the right base. Payment mode and packs
    // get no bytes at all.
    QTest::newRow("key ending before the payment mode")
        << QByteArrayList{qBytesOf(KeyImage()
                                       .put(FieldGroup::SupervisedAndRemote, "11")
                                       .put(FieldGroup::ProjectNumber, "P12345"))}
        << with(blankKeyShown(),
                {{"CheckBox2", true}, {"CheckBox3", true}, {"Edit10", QStringLiteral("P12345")}});
    // Ten ones run on past the project number: six fill it, the seventh is the payment mode and
    // the last three are packs 1 to 3. The other seven packs stay blank and therefore clear.
    QTest::newRow("key ending after pack 3")
        << QByteArrayList{qBytesOf(KeyImage().put(FieldGroup::ProjectNumber, "1111111111"))}
        << with(blankKeyShown(), with({{"Edit10", QStringLiteral("111111")}, {"FlatComboBox5", 1}},
                                      packsShown("1110000000")));

    // A date that does not convert leaves the picker on the date of the previous read, 15 March
    // 2024, and does not bring back the initial one.
    QTest::newRow("valid date, then a blank date")
        << QByteArrayList{full, fullRecordWith(FieldGroup::RecordDate, std::string(10, ' '))}
        << fullShown();
    // The text before the NUL would be a valid date, but it is not used: the ten bytes are
    // accepted or refused as a whole.
    QTest::newRow("valid date, then one followed by NUL")
        << QByteArrayList{full, fullRecordWith(FieldGroup::RecordDate, "2025/1/1\0 "sv)}
        << fullShown();
    QTest::newRow("two valid dates")
        << QByteArrayList{full, fullRecordWith(FieldGroup::RecordDate, "2025/12/1 ")}
        << with(fullShown(), {{"datatime", QDate(2025, 12, 1)}});
    // Texts, positions and flags fall back to those of no key, while the date alone outlives the
    // read.
    QTest::newRow("full record, then no key")
        << QByteArrayList{full, noKey} << with(noKeyShown(), {{"datatime", QDate(2024, 3, 15)}});
    QTest::newRow("no key, then full record") << QByteArrayList{noKey, full} << fullShown();
}

void ReadCommandTest::fieldMap()
{
    QFETCH(QByteArrayList, reads);
    QFETCH(Shown, expected);

    // No image exists yet when the key and the window are built; the loop provides it before each
    // click. Being declared first, the temporary directory is also destroyed last.
    const KeyImageFile image;
    VirtualKey key(image.path().toStdString());
    TForm1 form(key);
    // One window serves all images of the row, so anything an earlier read left behind is still
    // there for the final comparison.
    for (const QByteArray& bytes : reads) {
        // noKey is a null byte array, which isNull() tells apart from an image that is merely
        // empty. Removing a file that was never written does no harm, since the result is ignored.
        if (bytes.isNull())
            image.remove();
        else
            image.write(bytes);
        QVERIFY2(clickRead(form), "no read button Button1");
    }
    compareShown(shownBy(form), expected);
}

void ReadCommandTest::packsTickedByTheOperator_data()
{
    QTest::addColumn<QByteArray>("packs");
    QTest::addColumn<QString>("box");

    // CheckBox8 is the fifth pack. The operator's tick must vanish, because the key holds a 0
    // there.
    QTest::newRow("ticked, key says clear")
        << QByteArray("0000000000") << QStringLiteral("CheckBox8");
    // The opposite case on the last pack: the box must be ticked again by the second read.
    QTest::newRow("cleared, key says set")
        << QByteArray("1111111111") << QStringLiteral("CheckBox13");
}

void ReadCommandTest::packsTickedByTheOperator()
{
    QFETCH(QByteArray, packs);
    QFETCH(QString, box);

    const KeyImageFile image;
    image.write(fullKeyImage().put(FieldGroup::Packs, bytesOf(packs)));
    VirtualKey key(image.path().toStdString());
    TForm1 form(key);
    QVERIFY(clickRead(form));
    // The whole window is captured, so the second read is also checked for side effects on the
    // other controls.
    const Shown fromKey = shownBy(form);

    auto* pack = form.findChild<QCheckBox*>(box);
    QVERIFY(pack != nullptr);
    pack->click();
    // Makes sure the click really changed the box; otherwise the second read would have nothing to
    // undo and the final comparison would prove nothing.
    QCOMPARE_NE(pack->isChecked(), fromKey.value(box).toBool());

    QVERIFY(clickRead(form));
    compareShown(shownBy(form), fromKey);
}

void ReadCommandTest::readsAndBuffers()
{
    RecordingKey key;
    TForm1 form(key);
    // A second read must find every buffer filled again, not holding the first read's bytes.
    QVERIFY(clickRead(form));
    QVERIFY(clickRead(form));

    // Each click reads the whole record once, in the layout's order. The key-number read gets
    // the last five bytes of "five blanks, then NUL": its leading blank stays out of reach.
    QList<RecordingKey::Read> oneRead;
    for (const GroupRead& read : recordLayout) {
        // The key-number buffer alone is prepared with a NUL at its end, so its five bytes are
        // four blanks and a NUL; each other group must find blanks over its full count.
        const QByteArray before =
            read.buffer == KeyBuffer::KeyNumber ? raw("    \0") : blankBytes(read.count);
        oneRead.append({read.address, read.count, before});
    }
    // Both clicks must look exactly alike, including the buffer contents beforehand.
    const QList<RecordingKey::Read> expected = oneRead + oneRead;

    // Must come before the loop, which indexes key.reads up to the expected size and would run
    // past the end if reads were missing.
    QCOMPARE(key.reads.size(), expected.size());
    for (qsizetype i = 0; i < expected.size(); ++i) {
        const RecordingKey::Read& read = key.reads[i];
        QCOMPARE(read.address, expected[i].address);
        QCOMPARE(read.count, expected[i].count);
        // On the second click this would differ if a buffer still held record bytes from the
        // first.
        QCOMPARE(read.before, expected[i].before);
    }
    compareShown(shownBy(form), fullShown());
}

void ReadCommandTest::sampleKey()
{
    // QFINDTESTDATA returns an empty string when the file cannot be found, and the check below
    // turns that into a clear failure instead of a comparison against no key.
    const QString path = QFINDTESTDATA("../../../../keys/sample.key");
    QVERIFY2(!path.isEmpty(), "keys/sample.key not found");

    VirtualKey key(path.toStdString());
    TForm1 form(key);
    QVERIFY(clickRead(form));

    // The values its description promises, each different from the window's initial state.
    compareShown(shownBy(form), with({{"Edit2", QStringLiteral(" T0417")},
                                      {"FlatComboBox1", QStringLiteral("医药经营管理 标准版")},
                                      {"datatime", QDate(2024, 6, 18)},
                                      {"FlatComboBox2", QStringLiteral("网络服务器")},
                                      {"FlatComboBox3", 1},
                                      {"FlatComboBox4", 1},
                                      {"CheckBox1", true},
                                      {"CheckBox2", true},
                                      {"CheckBox3", true},
                                      {"Edit10", QStringLiteral("XM0815")},
                                      {"FlatComboBox5", 1}},
                                     packsShown("1111111111")));
}

TAPPLICATION_TEST_MAIN(ReadCommandTest)
#include "ReadCommandTest.moc"
