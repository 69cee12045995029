// The command line's model of the window's date field, made at build time, against the window's
// own field: for every locale of the locale table the same width for the same text, and the same
// date shown.
#include "WindowDateField.h"

#include "KeyMemory.h"
#include "LocaleDates.h"
#include "ShownDateFormat.h"
#include "TApplication.h"
#include "TDateTimePicker.h"
#include "Unit1.h"
#include "UserDateFormat.h"

#include <QLineEdit>
#include <QTest>
#include <memory>

namespace {

using namespace std::chrono;

class NoKey : public KeyMemory
{
public:
    bool read(std::int32_t, std::int32_t, char*) override { return false; }
};

// Numbers of one digit and of two, the months with the shortest and the longest names, and both
// ends of the field's range.
const year_month_day dates[] = {2024y / 12 / 28, 2024y / 6 / 18, 1850y / 1 / 1, 9999y / 9 / 9,
                                1601y / 5 / 31};

QString qtText(std::u16string_view text)
{
    return QString::fromUtf16(text.data(), qsizetype(text.size()));
}

} // namespace

class WindowDateFieldTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void measuresTextAsTheFieldsFace_data() { addEveryLocale(); }
    void measuresTextAsTheFieldsFace();
    void showsTheDateAsTheField_data() { addEveryLocale(); }
    void showsTheDateAsTheField();

private:
    static void addEveryLocale();

    NoKey m_key;
    std::unique_ptr<TForm1> m_window;
    TDateTimePicker* m_field = nullptr;
};

void WindowDateFieldTest::initTestCase()
{
    m_window = std::make_unique<TForm1>(m_key);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    m_field = m_window->findChild<TDateTimePicker*>(QStringLiteral("datatime"));
    QVERIFY(m_field != nullptr);
}

void WindowDateFieldTest::addEveryLocale()
{
    QTest::addColumn<int>("index");
    for (std::size_t i = 0; i < localeCount(); ++i) {
        const std::string name(localeAt(i).name);
        QTest::newRow(name.c_str()) << int(i);
    }
}

void WindowDateFieldTest::measuresTextAsTheFieldsFace()
{
    QFETCH(int, index);
    const LocaleDates locale = localeAt(std::size_t(index));
    const QFontMetrics metrics = m_field->findChild<QLineEdit*>()->fontMetrics();

    for (const std::u16string& format : shownDateFormats(locale.shortFormat)) {
        for (const year_month_day date : dates) {
            const std::u16string text = formatDate(date, format, locale, locale);
            QCOMPARE(windowTextWidth(text), metrics.horizontalAdvance(qtText(text)));
        }
    }
}

void WindowDateFieldTest::showsTheDateAsTheField()
{
    QFETCH(int, index);
    const LocaleDates locale = localeAt(std::size_t(index));

    m_field->setLocale(
        QLocale(QString::fromLatin1(locale.name.data(), qsizetype(locale.name.size()))));
    for (const year_month_day date : dates) {
        m_field->assignDate(toQDate(date));
        QCOMPARE(m_field->text(), qtText(windowShownDate(date, locale, locale)));
    }
}

int main(int argc, char* argv[])
{
    TApplication application(argv[0]);
    WindowDateFieldTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "WindowDateFieldTest.moc"
