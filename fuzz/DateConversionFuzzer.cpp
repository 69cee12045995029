// The record date conversion: it must return on any text, whatever it returns must be a real
// date, and a date written in the format in force must convert back to itself.
//
// Input layout:
//   byte 0      the short-date format, an index into `formats`
//   bytes 1-2   today's year, 0 for no current date; byte 3 its month and day
//   bytes 4-5   the year of the date to write; byte 6 its month, byte 7 its day
//   bytes 8-9   blanks to put before each number and each separator, two bits per piece
//   byte 10     bits 0-1 blanks after the date, bit 2 one more separator at the end,
//               bit 3 the free text is UTF-16 rather than key bytes
//   then        a free text for the conversion

#include "CodePage936Decoder.h"
#include "DateConversion.h"
#include "QtText.h"
#include "UserDateFormat.h"

#include <QByteArrayView>
#include <QDate>
#include <QString>
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <span>

namespace {

// Short-date formats as locales give them, plus a blank-separated one and formats that cannot
// be typed as numbers alone (a month name, a literal, no field at all).
const std::array formats{
    QStringLiteral("yyyy/M/d"),             // zh_CN
    QStringLiteral("dd.MM.yy"),             // de_DE
    QStringLiteral("M/d/yy"),               // en_US
    QStringLiteral("dd/MM/yyyy"),           // en_GB
    QStringLiteral("yyyy-MM-dd"),           // sv_SE
    QStringLiteral("yy. M. d."),            // ko_KR
    QStringLiteral("yyyy. MM. dd."),        // hu_HU
    QStringLiteral("dd-MM-yyyy"),           // nl_NL
    QStringLiteral("d.M.yy."),              // sr_RS
    QStringLiteral("d. M. yyyy"),           // sk_SK
    QStringLiteral("d\u200F/M\u200F/yyyy"), // ar_EG, with right-to-left marks
    QStringLiteral("d M yyyy"),
    QStringLiteral("d.MM.yy 'г'."), // bg_BG
    QStringLiteral("d MMM yyyy"),
    QString(),
};

[[noreturn]] void fail(const char* rule, const QString& detail)
{
    std::fprintf(stderr, "date conversion broke a rule: %s\n  %s\n", rule, qPrintable(detail));
    std::abort();
}

QString shown(const std::optional<QDate>& date)
{
    return date ? date->toString(Qt::ISODate) : QStringLiteral("no date");
}

QString escaped(const QString& text)
{
    QString out;
    for (const QChar c : text) {
        if (c.unicode() >= 0x20 && c.unicode() < 0x7F)
            out += c;
        else
            out += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QChar(u'0'));
    }
    return u'"' + out + u'"';
}

int yearFrom(unsigned value)
{
    return 1 + static_cast<int>((value - 1) % 9999);
}

QDate dateFrom(int year, unsigned month, unsigned day)
{
    const int m = 1 + static_cast<int>(month % 12);
    const int daysInMonth = QDate(year, m, 1).daysInMonth();
    return QDate(year, m, 1 + static_cast<int>(day % static_cast<unsigned>(daysInMonth)));
}

QString qtFormat(const ShortDateFormat& format)
{
    return QString::fromStdU16String(format.format);
}

// The core's conversion, in Qt's dates; an invalid `today` stands for no current date.
std::optional<QDate> convert(const QString& text, const ShortDateFormat& format, QDate today)
{
    const auto converted =
        strToDate(text.toStdU16String(), format,
                  today.isValid() ? std::optional(toYearMonthDay(today)) : std::nullopt);
    return converted ? std::optional(toQDate(*converted)) : std::nullopt;
}

bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

int numberCount(const QString& text)
{
    int count = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (isDigit(text[i]) && (i == 0 || !isDigit(text[i - 1])))
            ++count;
    }
    return count;
}

// `date` as someone types it in `format`: Qt's rendering without the invisible marks, with
// blanks before each number and separator and after the end. Empty when the format cannot be
// typed as numbers and separators.
QString typed(QDate date, const ShortDateFormat& format, unsigned blanks, unsigned trailer)
{
    QString rendered;
    for (const QChar c : date.toString(qtFormat(format))) {
        if (c.category() != QChar::Other_Format)
            rendered += c;
    }
    if (rendered.isEmpty() ||
        std::any_of(rendered.cbegin(), rendered.cend(), [](QChar c) { return c.isLetter(); }))
        return {};
    QString text;
    for (qsizetype i = 0; i < rendered.size();) {
        text += QString(static_cast<qsizetype>(blanks & 3u), u' ');
        blanks >>= 2;
        const bool digits = isDigit(rendered[i]);
        do
            text += rendered[i++];
        while (i < rendered.size() && isDigit(rendered[i]) == digits);
    }
    if ((trailer & 4u) && !rendered.trimmed().endsWith(QChar(format.separator)))
        text += QString(static_cast<qsizetype>(blanks & 3u), u' ') + QChar(format.separator);
    text += QString(static_cast<qsizetype>(trailer & 3u), u' ');
    return text;
}

// Whether a written year converts to the year itself: four digits always, two digits in the
// hundred years that begin fifty years before today.
bool yearSurvives(int year, const QString& format, QDate today)
{
    if (format.contains(QStringLiteral("yyyy")))
        return true;
    return today.isValid() && year >= today.year() - 50 && year <= today.year() + 49;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::span<const std::uint8_t> input(data, size);
    const auto byte = [&](std::size_t i) -> unsigned { return i < size ? input[i] : 0; };
    constexpr std::size_t headerSize = 11;

    const ShortDateFormat format = shortDateFormat(formats[byte(0) % formats.size()]);
    const unsigned todayYear = byte(1) | (byte(2) << 8);
    const QDate today =
        todayYear == 0 ? QDate() : dateFrom(yearFrom(todayYear), byte(3), byte(3) / 12);

    const std::span<const std::uint8_t> rest = input.subspan(std::min(size, headerSize));
    QString freeText;
    if (byte(10) & 8u) {
        for (std::size_t i = 0; i + 1 < rest.size(); i += 2)
            freeText += QChar(static_cast<char16_t>(rest[i] | (rest[i + 1] << 8)));
    } else {
        const std::string_view bytes(reinterpret_cast<const char*>(rest.data()), rest.size());
        freeText = toQString(CodePage936Decoder().decode(bytes));
    }
    const std::optional<QDate> converted = convert(freeText, format, today);
    if (converted) {
        const QString detail = escaped(freeText) + QStringLiteral(" in ") +
                               escaped(qtFormat(format)) + QStringLiteral(" gave ") +
                               shown(converted);
        if (!(converted->isValid() && converted->year() >= 1 && converted->year() <= 9999))
            fail("whatever converts is a calendar date in the years 1 to 9999", detail);
        if (!std::all_of(freeText.cbegin(), freeText.cend(), [&](QChar c) {
                return isDigit(c) || c == u' ' || c == QChar(format.separator);
            }))
            fail("a text with anything but digits, blanks and the separator is no date", detail);
        if (numberCount(freeText) == 2 && converted->year() != today.year())
            fail("a day and a month alone are a date in today's year",
                 detail + QStringLiteral(" (today %1)").arg(today.toString(Qt::ISODate)));
    }

    const QDate date = dateFrom(yearFrom(byte(4) | (byte(5) << 8)), byte(6), byte(7));
    const QString text = typed(date, format, byte(8) | (byte(9) << 8), byte(10));
    if (!text.isEmpty() && yearSurvives(date.year(), qtFormat(format), today)) {
        const std::optional<QDate> back = convert(text, format, today);
        if (back != date)
            fail("a date written in the format in force converts back to itself",
                 QStringLiteral("%1 in %2 (today %3) gave %4, expected %5")
                     .arg(escaped(text), escaped(qtFormat(format)), today.toString(Qt::ISODate),
                          shown(back), date.toString(Qt::ISODate)));
    }
    return 0;
}
