// Writes, as C++ source, the window's date field as the command line needs it to fit a date as
// the window does: the field's room beside its drop-down button and without it, whether it is
// enabled, and the advance in the field's face of every character that a date is written with in
// any locale of the locale table. Measured on the window itself, as Qt lays it out here.
#include "DateFieldTable.h"
#include "KeyMemory.h"
#include "LocaleDates.h"
#include "ShownDateFormat.h"
#include "TApplication.h"
#include "TDateTimePicker.h"
#include "Unit1.h"

#include <QFile>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QLineEdit>
#include <QMap>
#include <QSet>
#include <QStyle>
#include <QTextStream>
#include <algorithm>

namespace {

using namespace std::chrono;

// The window is made to be measured, not to read: it is given a key that holds nothing.
class NoKey : public KeyMemory
{
public:
    bool read(std::int32_t, std::int32_t, char*) override { return false; }
};

void addCharacters(QSet<char32_t>& characters, const std::u16string& text)
{
    for (const char32_t c : QString::fromStdU16String(text).toUcs4())
        characters.insert(c);
}

// Every character of every locale's dates in each format the field narrows to: each month, each
// weekday (the tenth to the sixteenth of a month) and each digit (the tenth to the nineteenth).
QSet<char32_t> charactersOfDates()
{
    QSet<char32_t> characters;
    for (std::size_t i = 0; i < localeCount(); ++i) {
        const LocaleDates locale = localeAt(i);
        const std::vector<std::u16string> formats = shownDateFormats(locale.shortFormat);
        for (unsigned m = 1; m <= 12; ++m) {
            for (unsigned d = 10; d <= 19; ++d) {
                const year_month_day date{year(2024), month(m), day(d)};
                for (const std::u16string& format : formats)
                    addCharacters(characters, formatDate(date, format, locale, locale));
                // The digits of a locale serve any locale's dates through LC_NUMERIC.
                addCharacters(characters, formatDate(date, u"dd", locale, locale));
            }
        }
    }
    return characters;
}

// The advance of `text` in 64ths of a pixel, as the font engine lays text out.
quint32 advance(const QFontMetricsF& metrics, const QString& text)
{
    return quint32(qRound64(metrics.horizontalAdvance(text) * 64));
}

} // namespace

int main(int argc, char* argv[])
{
    TApplication application(argv[0]);
    if (argc != 2)
        return 2;

    NoKey key;
    TForm1 window(key);
    window.show();
    auto* field = window.findChild<TDateTimePicker*>(QStringLiteral("datatime"));
    if (field == nullptr)
        qFatal("the window has no date field datatime");
    const DateFieldRoom room = field->textRooms();
    const QFont face = field->findChild<QLineEdit*>()->font();
    const QFontMetricsF metrics(face);

    QList<char32_t> characters = charactersOfDates().values();
    std::sort(characters.begin(), characters.end());
    // Each script of the dates, by the first of its characters; a character of no script of its
    // own is measured after that one, in a run of that script.
    QMap<int, char32_t> scripts;
    QString characterRows;
    for (const char32_t c : characters) {
        const int script = QChar::script(c);
        if (script > QChar::Script_Common && !scripts.contains(script))
            scripts.insert(script, c);
        characterRows += QStringLiteral("    {0x%1, %2, %3},\n")
                             .arg(quint32(c), 0, 16)
                             .arg(script)
                             .arg(advance(metrics, QString::fromUcs4(&c, 1)));
    }
    QString joiningRows;
    qsizetype joiningCount = 0;
    for (auto it = scripts.cbegin(); it != scripts.cend(); ++it) {
        const QString run = QString::fromUcs4(&it.value(), 1);
        for (const char32_t c : characters) {
            if (QChar::script(c) > QChar::Script_Common)
                continue;
            const quint32 joined = advance(metrics, run + QString::fromUcs4(&c, 1));
            joiningRows += QStringLiteral("    {%1, 0x%2, %3},\n")
                               .arg(it.key())
                               .arg(quint32(c), 0, 16)
                               .arg(joined - advance(metrics, run));
            ++joiningCount;
        }
    }
    static_assert(QChar::Script_Common == commonScript);

    QFile file(QString::fromLocal8Bit(argv[1]));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return 1;
    QTextStream out(&file);
    out << "// Generated at build time from the window's date field, as Qt " QT_VERSION_STR
           " lays it out in the "
        << QApplication::style()->name() << " style in the face " << QFontInfo(face).family()
        << ".\n"
           "#include \"DateFieldTable.h\"\n\n"
        << "const DateFieldRoom dateFieldRoom = {" << room.besideButton << ", "
        << room.withoutButton << "};\n"
        << "const bool dateFieldEnabled = " << (field->isEnabled() ? "true" : "false") << ";\n\n"
        << "const DateCharacter dateCharacters[] = {\n"
        << characterRows << "};\n"
        << "const std::size_t dateCharacterCount = " << characters.size() << ";\n\n"
        << "const JoiningCharacter joiningCharacters[] = {\n"
        << joiningRows << "};\n"
        << "const std::size_t joiningCharacterCount = " << joiningCount << ";\n";
    out.flush();
    return out.status() == QTextStream::Ok ? 0 : 1;
}
