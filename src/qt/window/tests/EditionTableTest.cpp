/*
 * Checks how a product code read from a key becomes the text and the selected item of the window's
 * edition box. The box's items are copied into m_items once, and the table tests compare
 * editionTable with that copy alone. The identification tests put a code into a key image, let a
 * fresh window read it, and look at the box's text, item index and change signals. Entries count
 * from 1 and items from 0; in the expected values entry 0 means no match and item -1 no selection.
 */
#include "EditionTable.h"

#include "KeyWindow.h"
#include "QtText.h"
#include "TComboBox.h"
#include "TestMain.h"

#include <QRegularExpression>
#include <QSet>
#include <QSignalSpy>
#include <QTest>

namespace {

// The table itself counts from 0, so codeOf(1) takes element 0.
QByteArray codeOf(int entry)
{
    const std::string_view code = editionTable.at(entry - 1).code;
    return QByteArray(code.data(), qsizetype(code.size()));
}

QString textOf(int entry)
{
    return toQString(editionTable.at(entry - 1).text);
}

// `code` with the byte at `index` replaced.
QByteArray withByte(QByteArray code, int index, char byte)
{
    code[index] = byte;
    return code;
}

struct Window : KeyWindow
{
    TComboBox* editionBox = control<TComboBox>(form, "FlatComboBox1");
};

} // namespace

class EditionTableTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        Window window;
        for (int i = 0; i < window.editionBox->count(); ++i)
            m_items << window.editionBox->itemText(i);
    }

    // Qt Test drops these patterns when a test function ends, so they are set again before each
    // one.
    void init()
    {
        // Handlers are bound by name: a name that does not resolve must not pass quietly.
        QTest::failOnWarning(QRegularExpression(QStringLiteral("No such (slot|signal)")));
    }

    void editionListHas54DistinctItems()
    {
        QCOMPARE(m_items.size(), editionListSize);
        // A set drops repeats, so equal sizes mean that no text occurs twice. Selecting an item by
        // its text would otherwise be ambiguous.
        QCOMPARE(QSet<QString>(m_items.begin(), m_items.end()).size(), editionListSize);
    }

    void entry_data()
    {
        QTest::addColumn<int>("entry");
        for (int entry = 1; entry <= int(editionTable.size()); ++entry)
            QTest::addRow("entry %d", entry) << entry;
    }

    void entry()
    {
        QFETCH(int, entry);

        const Edition& edition = editionTable.at(entry - 1);
        const QString text = textOf(entry);
        if (edition.naming == Edition::Naming::Item) {
            QCOMPARE(text, m_items.value(edition.item));
            return;
        }
        // The shortened text must not be an item as well, or the box would select one for an
        // edition that is not listed.
        QVERIFY2(!m_items.contains(text), qPrintable(text));
        // The remark is four characters in parentheses at the very end of the item.
        static const QRegularExpression remark(QStringLiteral("[(（][^()（）]{4}[)）]$"));
        // For an item such as ABC(wxyz) the match starts at 3, so left(3) gives ABC as the
        // expected text. Full-width and ASCII parentheses both count; a remark of three or five
        // characters does not match.
        const QString full = m_items.value(edition.item);
        const auto match = remark.match(full);
        QVERIFY2(match.hasMatch(), qPrintable(full));
        QCOMPARE(text, full.left(match.capturedStart()));
    }

    void itemWithoutEntry_data()
    {
        QTest::addColumn<int>("item");
        for (int item : {23, 42, 43, 44})
            QTest::addRow("item %d", item) << item;
    }

    void itemWithoutEntry()
    {
        QFETCH(int, item);
        const QString text = m_items.value(item);
        for (const Edition& entry : editionTable)
            QVERIFY2(toQString(entry.text) != text, qPrintable(text));
    }

    void identification_data()
    {
        QTest::addColumn<QByteArray>("code");
        QTest::addColumn<int>("entry");
        QTest::addColumn<int>("item");

        // The misses below are made from this one code and rely on its shape: 14 bytes, a letter
        // at index 3 and a digit at index 13. Thus left(13) loses one byte and left(12) two.
        const QByteArray first = codeOf(1);
        QTest::newRow("entry 1") << first << 1 << 0;
        QTest::newRow("entry 20, no item") << codeOf(20) << 20 << -1;
        QTest::newRow("entry 45") << codeOf(45) << 45 << 47;
        QTest::newRow("entry 51, compared last") << codeOf(51) << 51 << 53;
        QTest::newRow("one letter in the other case")
            << withByte(first, 3, QChar::fromLatin1(first[3]).toLower().toLatin1()) << 0 << -1;
        QTest::newRow("all letters in the other case") << first.toLower() << 0 << -1;
        // A 9 becomes 0 and any other digit becomes 9, so the byte is sure to differ.
        QTest::newRow("last digit differs")
            << withByte(first, 13, first[13] == '9' ? '0' : '9') << 0 << -1;
        QTest::newRow("last two bytes not delivered") << first.left(12) << 0 << -1;
        QTest::newRow("last byte not delivered") << first.left(13) << 0 << -1;
        QTest::newRow("partial key") << first.left(7) << 0 << -1;
        QTest::newRow("NUL in the middle") << withByte(first, 6, '\0') << 0 << -1;
        QTest::newRow("NUL for the last digit") << withByte(first, 13, '\0') << 0 << -1;
        // The first 14 bytes still match, and what follows them does not count.
        QTest::newRow("code followed by more letters") << first + "AB" << 1 << 0;
        QTest::newRow("blanks") << QByteArray(14, ' ') << 0 << -1;
    }

    // A code is read from the key and shown as its entry's text; the box selects the list item
    // with that text by itself, and none when no item has it.
    void identification()
    {
        QFETCH(QByteArray, code);
        QFETCH(int, entry);
        QFETCH(int, item);

        Window window;
        window.read(KeyImage().put(FieldGroup::ProductCode, bytesOf(code)));
        QCOMPARE(window.editionBox->text(), entry == 0 ? QString() : textOf(entry));
        QCOMPARE(window.editionBox->itemIndex(), item);
        // Ties the index to the text through the list itself. With item -1 the lookup would give
        // an empty string, which is wrong for entry 20, whose text is shown without an item.
        if (item >= 0)
            QCOMPARE(window.editionBox->text(), m_items.value(item));
    }

    // A miss after a match clears the box: no text survives from the earlier read.
    void missAfterMatch_data()
    {
        QTest::addColumn<QByteArray>("code");
        // The lower-case form of a known code, which identification() expects to match nothing.
        QTest::newRow("unknown code") << codeOf(1).toLower();
        QTest::newRow("nothing delivered") << QByteArray();
    }

    void missAfterMatch()
    {
        QFETCH(QByteArray, code);
        Window window;
        window.read(KeyImage().put(FieldGroup::ProductCode, bytesOf(codeOf(1))));
        QCOMPARE(window.editionBox->itemIndex(), 0);

        // Attached after the first read, so it counts the clearing alone: one signal, although
        // both text and index change.
        QSignalSpy changes(window.editionBox, &TComboBox::changed);
        window.read(KeyImage().put(FieldGroup::ProductCode, bytesOf(code)));
        QCOMPARE(window.editionBox->text(), QString());
        QCOMPARE(window.editionBox->itemIndex(), -1);
        QCOMPARE(changes.count(), 1);
    }

    void sameKeyTwice_data()
    {
        QTest::addColumn<int>("entry");
        QTest::newRow("listed edition") << 45;
        QTest::newRow("edition that is no item") << 20;
    }

    void sameKeyTwice()
    {
        QFETCH(int, entry);
        Window window;
        QSignalSpy changes(window.editionBox, &TComboBox::changed);
        const KeyImage key = KeyImage().put(FieldGroup::ProductCode, bytesOf(codeOf(entry)));

        window.read(key);
        QCOMPARE(changes.count(), 1);
        // Taken from the first read, so that one test body serves both rows: 47 for entry 45, -1
        // for entry 20.
        const int item = window.editionBox->itemIndex();

        window.read(key);
        QCOMPARE(changes.count(), 1);
        QCOMPARE(window.editionBox->text(), textOf(entry));
        QCOMPARE(window.editionBox->itemIndex(), item);
    }

    // Each read shows its own key's edition, so the table is searched anew every time.
    void differentKeysInTurn()
    {
        Window window;
        // One window takes all four reads. The order jumps back and forth in the table and passes
        // through an edition without an item.
        for (int entry : {45, 1, 20, 2}) {
            window.read(KeyImage().put(FieldGroup::ProductCode, bytesOf(codeOf(entry))));
            QCOMPARE(window.editionBox->text(), textOf(entry));
        }
    }

private:
    // The edition list as the window holds it.
    QStringList m_items;
};

TAPPLICATION_TEST_MAIN(EditionTableTest)

#include "EditionTableTest.moc"
