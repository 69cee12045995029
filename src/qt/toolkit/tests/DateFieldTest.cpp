#include "TApplication.h"
#include "TDateTimePicker.h"

#include <QLineEdit>
#include <QLocale>
#include <QTest>

namespace {

struct ShownDate
{
    const char* locale;
    QDate date;
    QString text;
    // Whether the disabled field keeps its drop-down button, or gives it up to make room.
    bool button;
};

// What the form's 90-pixel date field shows under each locale the test program runs in. Two-digit
// years become four; a date still too wide loses the blanks beside its separators, then its
// leading zeros.
const ShownDate shownDates[] = {
    {"zh_CN.UTF-8", QDate(2024, 6, 18), QStringLiteral("2024/6/18"), true},
    {"zh_CN.UTF-8", QDate(2003, 7, 5), QStringLiteral("2003/7/5"), true},
    {"en_US.UTF-8", QDate(2024, 6, 18), QStringLiteral("6/18/2024"), true},
    {"en_US.UTF-8", QDate(9999, 12, 31), QStringLiteral("12/31/9999"), true},
    {"en_US.UTF-8", QDate(1850, 1, 1), QStringLiteral("1/1/1850"), true},
    {"de_DE.UTF-8", QDate(2024, 6, 18), QStringLiteral("18.06.2024"), true},
    {"de_DE.UTF-8", QDate(9999, 12, 31), QStringLiteral("31.12.9999"), true},
    {"de_DE.UTF-8", QDate(1850, 1, 1), QStringLiteral("01.01.1850"), true},
    {"hu_HU.UTF-8", QDate(2024, 6, 18), QStringLiteral("2024.6.18."), true},
    {"hr_HR.UTF-8", QDate(2024, 6, 18), QStringLiteral("18.6.2024."), true},
    {"sk_SK.UTF-8", QDate(2024, 6, 18), QStringLiteral("18.6.2024"), true},
    {"bg_BG.UTF-8", QDate(2024, 6, 18), QStringLiteral("18.06.2024г."), false},
    {"bg_BG.UTF-8", QDate(9999, 12, 31), QStringLiteral("31.12.9999г."), false},
    {"bg_BG.UTF-8", QDate(1850, 1, 1), QStringLiteral("1.01.1850 г."), false},
    {"C", QDate(2024, 6, 18), QStringLiteral("18 Jun 2024"), false},
};

// The locale the program runs under, as the test registration sets it.
QByteArray runningLocale()
{
    return qgetenv("LC_ALL");
}

} // namespace

class DateFieldTest : public QObject
{
    Q_OBJECT

private slots:
    void showsWholeDate_data();
    void showsWholeDate();
    void enabledFieldKeepsItsButton_data();
    void enabledFieldKeepsItsButton();
    void followsItsLocale_data();
    void followsItsLocale();

private:
    void addRowsOfThisLocale();
};

void DateFieldTest::addRowsOfThisLocale()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("button");

    for (const ShownDate& shown : shownDates)
        if (runningLocale() == shown.locale)
            QTest::newRow(qPrintable(shown.date.toString(Qt::ISODate)))
                << shown.date << shown.text << shown.button;
}

void DateFieldTest::showsWholeDate_data()
{
    addRowsOfThisLocale();
}

void DateFieldTest::showsWholeDate()
{
    QFETCH(QDate, date);
    QFETCH(QString, text);
    QFETCH(bool, button);

    // As the form has it: 90 by 20 pixels, disabled, in the program's face.
    TDateTimePicker picker;
    picker.setGeometry(0, 0, 90, 20);
    picker.setEnabled(false);
    picker.show();
    QVERIFY(QTest::qWaitForWindowExposed(&picker));
    picker.assignDate(date);

    const QLineEdit* edit = picker.findChild<QLineEdit*>();
    QVERIFY(edit != nullptr);
    QCOMPARE(edit->text(), text);
    const int width = edit->fontMetrics().horizontalAdvance(text);
    QVERIFY2(width <= picker.textRoom(),
             qPrintable(
                 QStringLiteral("%1 pixels wide, room for %2").arg(width).arg(picker.textRoom())));
    // The room lies inside the field, left of its drop-down button.
    QVERIFY(picker.textRoom() > 0 && picker.textRoom() < edit->width());

    const QString full = QLocale().toString(date, QLocale::LongFormat);
    QVERIFY(full.contains(QString::number(date.year())));
    QCOMPARE(picker.toolTip(), full);
    QCOMPARE(picker.accessibleDescription(), full);
    QCOMPARE(picker.calendarPopup(), button);
}

void DateFieldTest::enabledFieldKeepsItsButton_data()
{
    addRowsOfThisLocale();
}

void DateFieldTest::enabledFieldKeepsItsButton()
{
    QFETCH(QDate, date);

    // An enabled field needs its button to open the calendar, whatever its date needs.
    TDateTimePicker picker;
    picker.setGeometry(0, 0, 90, 20);
    picker.show();
    QVERIFY(QTest::qWaitForWindowExposed(&picker));
    picker.assignDate(date);
    QVERIFY(picker.calendarPopup());
    QCOMPARE(picker.buttonSymbols(), QAbstractSpinBox::UpDownArrows);

    // Disabled and enabled again, it has the button back.
    picker.setEnabled(false);
    picker.setEnabled(true);
    QVERIFY(picker.calendarPopup());
    QCOMPARE(picker.buttonSymbols(), QAbstractSpinBox::UpDownArrows);
}

void DateFieldTest::followsItsLocale_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("button");

    for (const ShownDate& shown : shownDates)
        QTest::addRow("%s %s", shown.locale, qPrintable(shown.date.toString(Qt::ISODate)))
            << QString::fromLatin1(shown.locale) << shown.date << shown.text << shown.button;
}

void DateFieldTest::followsItsLocale()
{
    QFETCH(QString, locale);
    QFETCH(QDate, date);
    QFETCH(QString, text);
    QFETCH(bool, button);

    // Made under the locale the program runs in, then given another one.
    TDateTimePicker picker;
    picker.setGeometry(0, 0, 90, 20);
    picker.setEnabled(false);
    picker.show();
    QVERIFY(QTest::qWaitForWindowExposed(&picker));
    picker.assignDate(date);
    picker.setLocale(QLocale(locale));

    QCOMPARE(picker.text(), text);
    QCOMPARE(picker.calendarPopup(), button);
    QCOMPARE(picker.toolTip(), QLocale(locale).toString(date, QLocale::LongFormat));
}

int main(int argc, char* argv[])
{
    TApplication application(argv[0]);
    DateFieldTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "DateFieldTest.moc"
