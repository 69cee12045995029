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
};

// What the form's 90-pixel date field shows under each locale the test program runs in. Two-digit
// years become four; a date still too wide loses the blanks beside its separators, then its
// leading zeros.
const ShownDate shownDates[] = {
    {"zh_CN.UTF-8", QDate(2024, 6, 18), QStringLiteral("2024/6/18")},
    {"zh_CN.UTF-8", QDate(2003, 7, 5), QStringLiteral("2003/7/5")},
    {"en_US.UTF-8", QDate(2024, 6, 18), QStringLiteral("6/18/2024")},
    {"en_US.UTF-8", QDate(9999, 12, 31), QStringLiteral("12/31/9999")},
    {"en_US.UTF-8", QDate(1850, 1, 1), QStringLiteral("1/1/1850")},
    {"de_DE.UTF-8", QDate(2024, 6, 18), QStringLiteral("18.06.2024")},
    {"de_DE.UTF-8", QDate(9999, 12, 31), QStringLiteral("31.12.9999")},
    {"de_DE.UTF-8", QDate(1850, 1, 1), QStringLiteral("01.01.1850")},
    {"hu_HU.UTF-8", QDate(2024, 6, 18), QStringLiteral("2024.6.18.")},
    {"hr_HR.UTF-8", QDate(2024, 6, 18), QStringLiteral("18.6.2024.")},
    {"sk_SK.UTF-8", QDate(2024, 6, 18), QStringLiteral("18.6.2024")},
    {"bg_BG.UTF-8", QDate(2024, 6, 18), QStringLiteral("18.06.2024г.")},
    {"bg_BG.UTF-8", QDate(9999, 12, 31), QStringLiteral("31.12.9999г.")},
    {"bg_BG.UTF-8", QDate(1850, 1, 1), QStringLiteral("1.01.1850 г.")},
    {"C", QDate(2024, 6, 18), QStringLiteral("18 Jun 2024")},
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
};

void DateFieldTest::showsWholeDate_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QString>("text");

    for (const ShownDate& shown : shownDates)
        if (runningLocale() == shown.locale)
            QTest::newRow(qPrintable(shown.date.toString(Qt::ISODate))) << shown.date << shown.text;
}

void DateFieldTest::showsWholeDate()
{
    QFETCH(QDate, date);
    QFETCH(QString, text);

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
}

int main(int argc, char* argv[])
{
    TApplication application(argv[0]);
    DateFieldTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "DateFieldTest.moc"
