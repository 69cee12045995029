/*
 * Tests the toolkit's edit, combo box, date picker and group box as widgets, through their public
 * calls, simulated keys and grabbed pictures. Most tests come in pairs: a slot ending in _data
 * fills a table, and its partner runs once per row on a freshly built control. The usual order is
 * to bring the control to a known state, attach signal spies, make the one call under test, then
 * compare state and signal counts. Spies come after the set-up so that its signals are not
 * counted.
 */
#include "QtText.h"
#include "TComboBox.h"
#include "TDateTimePicker.h"
#include "TEdit.h"
#include "TGroupBox.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <stdexcept>

namespace {

// A NUL cannot sit inside a string literal without cutting it short.
QString withNul(const QString& before, const QString& after)
{
    return before + QChar(0) + after;
}

// The combo tests refer to these by position, 0 to 3, so the order matters. Items 1 and 2 share
// their first two characters, which lets a row try an ambiguous prefix, and the Latin item lets
// one try a difference in case.
const QStringList usageItems{QStringLiteral("单机"), QStringLiteral("网络服务器"),
                             QStringLiteral("网络客户端"), QStringLiteral("Alpha")};

// The limits leave room for smoothed glyph edges: pure red passes, black fails on red, and white
// or grey fails on green and blue.
bool isReddish(QRgb pixel)
{
    return qRed(pixel) >= 160 && qGreen(pixel) <= 90 && qBlue(pixel) <= 90;
}

int countPixels(const QImage& image, const QRect& area, bool (*matches)(QRgb))
{
    int count = 0;
    // Clipping keeps pixel() within the image. An area wholly outside gives an empty rectangle,
    // whose bottom lies above its top, so the loops do not run and the count is 0.
    const QRect inside = area.intersected(image.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            count += matches(image.pixel(x, y)) ? 1 : 0;
    return count;
}

} // namespace

class ControlsTest : public QObject
{
    Q_OBJECT

private slots:
    // QTest pairs the slots by name, so a test and its _data slot must be renamed together.
    // Likewise each QFETCH names a column added in the _data slot, with the same type.
    void editShowsTextUpToFirstNul_data();
    void editShowsTextUpToFirstNul();
    void editGivenItsOwnTextChangesNothing_data();
    void editGivenItsOwnTextChangesNothing();

    void readOnlyEditShowsCaretWhileFocused();

    void comboSetTextSelectsExactItem_data();
    void comboSetTextSelectsExactItem();
    void comboSetItemIndexRaisesNothing_data();
    void comboSetItemIndexRaisesNothing();
    void comboOperatorEditRaisesChanged_data();
    void comboOperatorEditRaisesChanged();

    void pickerAssignDate_data();
    void pickerAssignDate();

    void groupCaptionColourStaysWithCaption_data();
    void groupCaptionColourStaysWithCaption();
};

void ControlsTest::editShowsTextUpToFirstNul_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");

    QTest::newRow("no NUL") << QStringLiteral(" 12345") << QStringLiteral(" 12345");
    QTest::newRow("NUL inside") << withNul(QStringLiteral("AB"), QStringLiteral("CD"))
                                << QStringLiteral("AB");
    // Nothing precedes the NUL, so the edit must end up empty. QString compares null and empty
    // strings as equal, so QString() serves as the expected value.
    QTest::newRow("NUL first") << withNul(QString(), QStringLiteral("1234")) << QString();
    QTest::newRow("NUL last") << withNul(QStringLiteral("狗号"), QString())
                              << QStringLiteral("狗号");
}

void ControlsTest::editShowsTextUpToFirstNul()
{
    QFETCH(QString, text);
    QFETCH(QString, shown);

    TEdit edit;
    // Starting from another text shows that the call replaces it; otherwise the row expecting an
    // empty edit would pass even if setText() did nothing.
    edit.setText(QStringLiteral("before"));
    edit.setText(text);

    QCOMPARE(edit.text(), shown);
    QCOMPARE(edit.displayText(), shown);
}

void ControlsTest::editGivenItsOwnTextChangesNothing_data()
{
    QTest::addColumn<QString>("text");

    QTest::newRow("same text") << QStringLiteral("abcdef");
    // The text is cut to "abcdef" before it is compared with what the edit shows, so this too must
    // count as no change.
    QTest::newRow("same text before a NUL")
        << withNul(QStringLiteral("abcdef"), QStringLiteral("xy"));
}

void ControlsTest::editGivenItsOwnTextChangesNothing()
{
    QFETCH(QString, text);

    TEdit edit;
    edit.setText(QStringLiteral("abcdef"));
    // Selects three characters from position 1, "bcd", as a trace that a real change of text would
    // wipe out.
    edit.setSelection(1, 3);
    QSignalSpy changes(&edit, &QLineEdit::textChanged);

    edit.setText(text);

    // A real set would reset the selection and the cursor; doing nothing keeps both.
    QCOMPARE(changes.count(), 0);
    QCOMPARE(edit.text(), QStringLiteral("abcdef"));
    QCOMPARE(edit.selectedText(), QStringLiteral("bcd"));
}

void ControlsTest::readOnlyEditShowsCaretWhileFocused()
{
    QWidget window;
    auto* edit = new TEdit(&window);
    auto* other = new TEdit(&window);
    other->move(0, 40);
    // Flat, so that no focus frame changes the picture: only a caret can.
    edit->setFlat(true);
    edit->setReadOnly(true);
    edit->setText(QStringLiteral("ABC"));
    window.show();
    QApplication::setActiveWindow(&window);
    // A widget has keyboard focus only while its window is active, so the focus steps below depend
    // on this wait.
    QVERIFY(QTest::qWaitForWindowActive(&window));
    // Focus is put on the other edit first, so the reference picture is sure to be taken without a
    // caret.
    other->setFocus();
    QTRY_VERIFY(other->hasFocus());
    const QImage unfocused = edit->grab().toImage();

    edit->setFocus();
    QTRY_VERIFY(edit->hasFocus());
    // The caret is switched on as soon as focus arrives and blinks off only after half the flash
    // time, so a grab made at once catches it.
    const QImage focused = edit->grab().toImage();
    QVERIFY2(focused != unfocused, "a focused read-only edit draws no caret");

    other->setFocus();
    QTRY_VERIFY(other->hasFocus());
    // Matching the first picture exactly shows that the caret goes with the focus and leaves
    // nothing behind.
    QCOMPARE(edit->grab().toImage(), unfocused);
}

void ControlsTest::comboSetTextSelectsExactItem_data()
{
    QTest::addColumn<int>("startIndex");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("itemIndex");
    QTest::addColumn<int>("changes");

    QTest::newRow("item text from none")
        << -1 << QStringLiteral("网络服务器") << QStringLiteral("网络服务器") << 1 << 1;
    QTest::newRow("other item") << 1 << QStringLiteral("网络客户端") << QStringLiteral("网络客户端")
                                << 2 << 1;
    // This text begins two of the items but equals neither, so it is shown as typed text with no
    // item selected.
    QTest::newRow("no such item") << -1 << QStringLiteral("网络") << QStringLiteral("网络") << -1
                                  << 1;
    QTest::newRow("no such item drops selection")
        << 2 << QStringLiteral("医药经营管理 标准版") << QStringLiteral("医药经营管理 标准版") << -1
        << 1;
    QTest::newRow("case differs") << -1 << QStringLiteral("alpha") << QStringLiteral("alpha") << -1
                                  << 1;
    QTest::newRow("prefix of an item")
        << -1 << QStringLiteral("单") << QStringLiteral("单") << -1 << 1;
    QTest::newRow("item text before NUL")
        << -1 << withNul(QStringLiteral("单机"), QStringLiteral("xx")) << QStringLiteral("单机")
        << 0 << 1;
    QTest::newRow("empty clears selection") << 1 << QString() << QString() << -1 << 1;
    // The box already shows an empty text, so no change may be raised, unlike the row above, where
    // an item's text is cleared.
    QTest::newRow("empty when empty") << -1 << QString() << QString() << -1 << 0;
    QTest::newRow("same item text")
        << 1 << QStringLiteral("网络服务器") << QStringLiteral("网络服务器") << 1 << 0;
    QTest::newRow("same text before NUL")
        << 1 << withNul(QStringLiteral("网络服务器"), QStringLiteral("!"))
        << QStringLiteral("网络服务器") << 1 << 0;
}

void ControlsTest::comboSetTextSelectsExactItem()
{
    QFETCH(int, startIndex);
    QFETCH(QString, text);
    QFETCH(QString, shown);
    QFETCH(int, itemIndex);
    QFETCH(int, changes);

    TComboBox box;
    box.addItems(usageItems);
    // This can precede the spy or follow it without altering the count, since setItemIndex()
    // raises no change, as comboSetItemIndexRaisesNothing() checks.
    box.setItemIndex(startIndex);
    QSignalSpy changed(&box, &TComboBox::changed);

    box.setText(text);

    QCOMPARE(box.text(), shown);
    QCOMPARE(box.lineEdit()->text(), shown);
    QCOMPARE(box.itemIndex(), itemIndex);
    QCOMPARE(changed.count(), changes);
}

void ControlsTest::comboSetItemIndexRaisesNothing_data()
{
    QTest::addColumn<int>("startIndex");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("shown");

    QTest::newRow("select from none") << -1 << 0 << QStringLiteral("单机");
    QTest::newRow("select another") << 0 << 2 << QStringLiteral("网络客户端");
    QTest::newRow("select none") << 1 << -1 << QString();
}

void ControlsTest::comboSetItemIndexRaisesNothing()
{
    QFETCH(int, startIndex);
    QFETCH(int, index);
    QFETCH(QString, shown);

    TComboBox box;
    box.addItems(usageItems);
    box.setItemIndex(startIndex);
    QSignalSpy changed(&box, &TComboBox::changed);
    // Qt's own signal is watched as well, so handlers connected to the base class must stay quiet
    // too.
    QSignalSpy indexChanged(&box, &QComboBox::currentIndexChanged);

    box.setItemIndex(index);

    QCOMPARE(box.itemIndex(), index);
    QCOMPARE(box.text(), shown);
    QCOMPARE(changed.count(), 0);
    QCOMPARE(indexChanged.count(), 0);
}

void ControlsTest::comboOperatorEditRaisesChanged_data()
{
    QTest::addColumn<int>("startIndex");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("itemIndex");
    QTest::addColumn<int>("changes");

    // Each keystroke raises its own change, hence 2 for "ab". A key of 0 means that no further key
    // is pressed.
    QTest::newRow("typing") << -1 << QStringLiteral("ab") << 0 << QStringLiteral("ab") << -1 << 2;
    QTest::newRow("arrow picks the next item")
        << 0 << QString() << int(Qt::Key_Down) << QStringLiteral("网络服务器") << 1 << 1;
}

void ControlsTest::comboOperatorEditRaisesChanged()
{
    QFETCH(int, startIndex);
    QFETCH(QString, typed);
    QFETCH(int, key);
    QFETCH(QString, shown);
    QFETCH(int, itemIndex);
    QFETCH(int, changes);

    TComboBox box;
    box.addItems(usageItems);
    box.setItemIndex(startIndex);
    QSignalSpy changed(&box, &TComboBox::changed);

    // Typing goes to the edit field, while the single key below goes to the box itself. An empty
    // text sends no keystrokes.
    QTest::keyClicks(box.lineEdit(), typed);
    if (key != 0)
        QTest::keyClick(&box, Qt::Key(key));

    QCOMPARE(box.text(), shown);
    QCOMPARE(box.itemIndex(), itemIndex);
    QCOMPARE(changed.count(), changes);
}

void ControlsTest::pickerAssignDate_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<bool>("accepted");

    QTest::newRow("ordinary") << QDate(2024, 2, 29) << true;
    QTest::newRow("first day") << QDate(1601, 1, 1) << true;
    QTest::newRow("last day") << QDate(9999, 12, 31) << true;
    // The refused rows include the nearest day beyond each end, so a limit that is off by one day
    // fails here or in the two rows above.
    QTest::newRow("day before first") << QDate(1600, 12, 31) << false;
    QTest::newRow("year one") << QDate(1, 1, 1) << false;
    QTest::newRow("day after last") << QDate(10000, 1, 1) << false;
    QTest::newRow("invalid") << QDate() << false;
}

void ControlsTest::pickerAssignDate()
{
    QFETCH(QDate, date);
    QFETCH(bool, accepted);

    const QDate before(2003, 7, 5);
    TDateTimePicker picker;
    // A known date, different from the ones in the table, lets the refusal branch tell an
    // untouched picker from one that was clamped to its nearest limit.
    picker.assignDate(before);

    if (accepted) {
        picker.assignDate(date);
        QCOMPARE(picker.date(), date);
    } else {
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, picker.assignDate(date));
        QCOMPARE(picker.date(), before);
    }
}

void ControlsTest::groupCaptionColourStaysWithCaption_data()
{
    QTest::addColumn<QColor>("captionColor");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<bool>("redCaption");

    QTest::newRow("red caption") << QColor(Qt::red) << true << true;
    QTest::newRow("no caption colour") << QColor() << true << false;
    // The colour is set but must not show, because a disabled group keeps its grey caption.
    QTest::newRow("red caption, group disabled") << QColor(Qt::red) << false << false;
}

void ControlsTest::groupCaptionColourStaysWithCaption()
{
    QFETCH(QColor, captionColor);
    QFETCH(bool, enabled);
    QFETCH(bool, redCaption);

    TGroupBox group;
    group.setTitle(QStringLiteral("版本区"));
    group.setCaptionColor(captionColor);
    group.setEnabled(enabled);
    group.resize(200, 80);
    auto* label = new QLabel(QStringLiteral("使用会员："), &group);
    label->setGeometry(20, 40, 100, 20);

    const QImage image = group.grab().toImage().convertToFormat(QImage::Format_RGB32);
    // One line of text from the top holds the caption. The label starts at row 40, so its pixels
    // are counted separately.
    const QRect captionBand(0, 0, image.width(), group.fontMetrics().height());
    // Ten pixels is the least that counts as a red caption; the comparison yields a bool to match
    // against the row's expectation, so rows without red must stay below it.
    QCOMPARE(countPixels(image, captionBand, isReddish) >= 10, redCaption);
    // The controls inside keep the text colour the group itself was given.
    QCOMPARE(label->palette().color(QPalette::WindowText),
             group.palette().color(QPalette::WindowText));
    // The palette check covers what the label was given, this one what was really drawn; it holds
    // for every row, whatever the caption's colour.
    QCOMPARE(countPixels(image, label->geometry(), isReddish), 0);
}

// The test class is declared in a source file rather than a header, so the output of moc is
// included below it.
QTEST_MAIN(ControlsTest)

#include "ControlsTest.moc"
