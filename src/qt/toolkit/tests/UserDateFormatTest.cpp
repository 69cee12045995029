/*
 * Checks how a short-date format and its separator are taken from a format string or from a
 * QLocale, and which date strToDate then reads from a record's text. Each test gets its rows from
 * the _data function of the same name. The parsing test chains both steps, so a wrong format for a
 * locale shows up there as a wrong date too.
 */
#include "UserDateFormat.h"

#include "ShortDateSettingsCases.h"

#include <QTest>

namespace {

// A fixed day handed to strToDate keeps the expected dates the same whenever the test is run.
const auto today = toYearMonthDay(QDate(2026, 12, 12));

} // namespace

// How the user's short-date settings are read off Qt's locales, and what they make of a record
// date.
class UserDateFormatTest : public QObject
{
    Q_OBJECT

private slots:
    void fromFormat_data();
    void fromFormat();
    void fromLocale_data();
    void fromLocale();
    void localeDates_data();
    void localeDates();
};

void UserDateFormatTest::fromFormat_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QChar>("separator");

    // Qt keeps no separator apart from the format.
    for (const ShortDateSettingsCase& c : shortDateSettingsCases) {
        // A case with a separator setting of its own cannot be expressed by a format string alone,
        // so it gets no row here.
        if (c.separatorSetting.empty())
            QTest::newRow(c.name) << QString::fromStdU16String(std::u16string(c.format))
                                  << QChar(c.separator);
    }
}

void UserDateFormatTest::fromFormat()
{
    QFETCH(QString, format);
    QFETCH(QChar, separator);

    const ShortDateFormat result = shortDateFormat(format);

    QCOMPARE(QString::fromStdU16String(result.format), format);
    QCOMPARE(QChar(result.separator), separator);
}

void UserDateFormatTest::fromLocale_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("format");
    QTest::addColumn<QChar>("separator");

    QTest::newRow("zh_CN") << QLocale("zh_CN") << "yyyy/M/d" << QChar(u'/');
    QTest::newRow("de_DE") << QLocale("de_DE") << "dd.MM.yy" << QChar(u'.');
    QTest::newRow("en_US") << QLocale("en_US") << "M/d/yy" << QChar(u'/');
    QTest::newRow("nl_NL") << QLocale("nl_NL") << "dd-MM-yyyy" << QChar(u'-');
    QTest::newRow("C") << QLocale::c() << "d MMM yyyy" << QChar(u' ');
    // The format keeps the right-to-left mark before each slash, yet the separator must be the
    // slash and not the mark.
    QTest::newRow("ar_EG") << QLocale("ar_EG") << QStringLiteral(u"d\u200f/M\u200f/yyyy")
                           << QChar(u'/');
}

void UserDateFormatTest::fromLocale()
{
    QFETCH(QLocale, locale);
    QFETCH(QString, format);
    QFETCH(QChar, separator);

    const ShortDateFormat result = shortDateFormat(locale);

    QCOMPARE(QString::fromStdU16String(result.format), format);
    QCOMPARE(QChar(result.separator), separator);
}

void UserDateFormatTest::localeDates_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDate>("expected");

    // The same record reads differently under different users' settings.
    QTest::newRow("de_DE") << QLocale("de_DE") << "05.06.07" << QDate(2007, 6, 5);
    // This row and the next share one text: M/d/yy reads it as 6 May 2007, while yyyy/M/d takes 05
    // as the year and gives 7 June 2005.
    QTest::newRow("en_US") << QLocale("en_US") << "05/06/07" << QDate(2007, 5, 6);
    QTest::newRow("zh_CN") << QLocale("zh_CN") << "05/06/07" << QDate(2005, 6, 7);
    // The text has dots where the format has slashes, so no date may come out; the null QDate
    // stands for that.
    QTest::newRow("en_US other separator") << QLocale("en_US") << "05.06.07" << QDate();
    // Here and in the next row, the blanks after the dots and the closing dot must not keep the
    // date from being read.
    QTest::newRow("ko_KR") << QLocale("ko_KR") << "26. 5. 12." << QDate(2026, 5, 12);
    QTest::newRow("hu_HU") << QLocale("hu_HU") << "2026. 05. 12." << QDate(2026, 5, 12);
}

void UserDateFormatTest::localeDates()
{
    QFETCH(QLocale, locale);
    QFETCH(QString, text);
    QFETCH(QDate, expected);

    const auto result = strToDate(text.toStdU16String(), shortDateFormat(locale), today);

    // An invalid expected date means that strToDate must return nothing. A mismatch ends the test
    // here, so the value is compared only when one was expected.
    QCOMPARE(result.has_value(), expected.isValid());
    if (result)
        QCOMPARE(toQDate(*result), expected);
}

QTEST_APPLESS_MAIN(UserDateFormatTest)

#include "UserDateFormatTest.moc"
