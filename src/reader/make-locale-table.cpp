// Writes, as C++ source, the date data of every locale Qt knows: for each name that QLocale
// takes, its short-date format, its digits, and its month and day names. The command line
// formats and converts record dates from this table exactly as the window does with Qt, without
// loading Qt when it runs.
#include "UserDateFormat.h"

#include <QCoreApplication>
#include <QFile>
#include <QHash>
#include <QLocale>
#include <QMap>
#include <QTextStream>

namespace {

// `text` as the body of a UTF-16 string literal, escaped so that no compiler reads it wrongly.
QString literal(const QString& text)
{
    QString out;
    for (const char32_t c : text.toUcs4()) {
        if (c == u'"' || c == u'\\')
            out += u'\\' + QChar(c);
        else if (c >= 0x20 && c < 0x7F && c != u'?') // no trigraphs
            out += QChar(c);
        else if (c < 0xA0)
            out += QStringLiteral("\\%1").arg(c, 3, 8, QLatin1Char('0'));
        else
            out += QStringLiteral("\\U%1").arg(c, 8, 16, QLatin1Char('0'));
    }
    return out;
}

// Every text once, one after the other: the table refers to a text by its place and length,
// so that it holds no pointer the loader would have to relocate when the program starts.
class TextPool
{
public:
    QString reference(const QString& text)
    {
        if (text.size() > 0xFF)
            qFatal("a locale text longer than 255 code units");
        auto place = m_places.constFind(text);
        if (place == m_places.cend()) {
            place = m_places.insert(text, m_text.size());
            m_text += text;
        }
        return QStringLiteral("0x%1").arg(quint32(*place) << 8 | quint32(text.size()), 0, 16);
    }
    const QString& text() const { return m_text; }

private:
    QHash<QString, qsizetype> m_places;
    QString m_text;
};

// The texts of one locale in the order of LocaleTexts: format, zero digit, short and long month
// names, short and long day names.
QStringList textsOf(const QLocale& locale, QChar separator)
{
    QStringList texts{QString(separator), locale.dateFormat(QLocale::ShortFormat),
                      locale.zeroDigit()};
    for (const QLocale::FormatType type : {QLocale::ShortFormat, QLocale::LongFormat}) {
        for (int m = 1; m <= 12; ++m)
            texts << locale.monthName(m, type);
    }
    for (const QLocale::FormatType type : {QLocale::ShortFormat, QLocale::LongFormat}) {
        for (int d = 1; d <= 7; ++d)
            texts << locale.dayName(d, type);
    }
    return texts;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    if (argc != 2)
        return 2;

    // The names a POSIX locale variable gives, as QLocale reads them: language, language and
    // territory, language with script and territory; and the two names of the C locale.
    QMap<QString, QLocale> byName;
    for (const QString& name : {QStringLiteral("C"), QStringLiteral("POSIX")})
        byName.insert(name, QLocale(name));
    const QList<QLocale> all =
        QLocale::matchingLocales(QLocale::AnyLanguage, QLocale::AnyScript, QLocale::AnyTerritory);
    for (const QLocale& locale : all) {
        if (locale.language() == QLocale::C)
            continue;
        const QString language = QLocale::languageToCode(locale.language());
        const QString script = QLocale::scriptToCode(locale.script());
        const QString territory = QLocale::territoryToCode(locale.territory());
        for (const QString& name : {language, language + u'_' + territory, language + u'_' + script,
                                    language + u'_' + script + u'_' + territory, locale.name()}) {
            if (!byName.contains(name))
                byName.insert(name, QLocale(name));
        }
    }

    TextPool pool;
    QHash<QStringList, int> rows;
    QString rowsText, namesText;
    for (auto it = byName.cbegin(); it != byName.cend(); ++it) {
        if (it.key().size() >= 16)
            qFatal("a locale name longer than the table holds");
        // The window's own reading of the format, so that both programs take the same separator.
        const ShortDateFormat format = shortDateFormat(it.value());
        const QStringList texts = textsOf(it.value(), QChar(format.separator));
        auto row = rows.constFind(texts);
        if (row == rows.cend()) {
            row = rows.insert(texts, int(rows.size()));
            QStringList references;
            for (const QString& text : texts)
                references << pool.reference(text);
            rowsText += QStringLiteral("    {%1},\n").arg(references.join(QStringLiteral(", ")));
        }
        namesText += QStringLiteral("    {\"%1\", %2},\n").arg(it.key()).arg(*row);
    }

    QFile file(QString::fromLocal8Bit(argv[1]));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return 1;
    QTextStream out(&file);
    out.setEncoding(QStringConverter::Utf8);
    out << "// Generated at build time from Qt " QT_VERSION_STR "'s locale data.\n"
           "#include \"LocaleTable.h\"\n\n"
           "const char16_t localeTextPool[] = u\""
        << literal(pool.text()) << "\";\n\n"
        << "const LocaleTexts localeTextRows[] = {\n"
        << rowsText << "};\n\n"
        << "const LocaleName localeNames[] = {\n"
        << namesText << "};\n\n"
        << "const std::size_t localeNameCount = " << byName.size() << ";\n";
    out.flush();
    return out.status() == QTextStream::Ok ? 0 : 1;
}
