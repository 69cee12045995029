// Writes, as C++ source, the date data of every locale Qt knows: for each name that QLocale
// takes, its short-date format, its digits, and its month and day names. The command line
// formats and converts record dates from this table exactly as the window does with Qt, without
// loading Qt when it runs.
#include "UserDateFormat.h"

#include <QCoreApplication>
#include <QFile>
#include <QLocale>
#include <QMap>
#include <QTextStream>

namespace {

// `text` as the body of a UTF-16 string literal, escaped so that no compiler reads it wrongly.
QString literal(const QString& text)
{
    QString out = QStringLiteral("u\"");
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
    return out + u'"';
}

QString names(const QStringList& list)
{
    QStringList parts;
    for (const QString& name : list)
        parts << literal(name);
    return u'{' + parts.join(QStringLiteral(", ")) + u'}';
}

QString entry(const QString& key, const QLocale& locale)
{
    QStringList shortMonths, longMonths, shortDays, longDays;
    for (int m = 1; m <= 12; ++m) {
        shortMonths << locale.monthName(m, QLocale::ShortFormat);
        longMonths << locale.monthName(m, QLocale::LongFormat);
    }
    for (int d = 1; d <= 7; ++d) {
        shortDays << locale.dayName(d, QLocale::ShortFormat);
        longDays << locale.dayName(d, QLocale::LongFormat);
    }
    // The window's own reading of the format, so that both programs take the same separator.
    const ShortDateFormat format = shortDateFormat(locale);
    return QStringLiteral("    {\"%1\", %2, %3, %4, {%5, %6, %7, %8}},\n")
        .arg(key, literal(QString::fromStdU16String(format.format)),
             QStringLiteral("char16_t(0x%1)")
                 .arg(unsigned(format.separator), 4, 16, QLatin1Char('0')),
             literal(locale.zeroDigit()), names(shortMonths), names(longMonths), names(shortDays),
             names(longDays));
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

    QFile file(QString::fromLocal8Bit(argv[1]));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return 1;
    QTextStream out(&file);
    out.setEncoding(QStringConverter::Utf8);
    out << "// Generated at build time from Qt " QT_VERSION_STR "'s locale data.\n"
           "#include \"LocaleDates.h\"\n\n"
           "const std::array<LocaleDates, "
        << byName.size() << "> qtLocaleDates{{\n";
    for (auto it = byName.cbegin(); it != byName.cend(); ++it)
        out << entry(it.key(), it.value());
    out << "}};\n\nconst std::span<const LocaleDates> localeDatesTable(qtLocaleDates);\n";
    out.flush();
    return out.status() == QTextStream::Ok ? 0 : 1;
}
