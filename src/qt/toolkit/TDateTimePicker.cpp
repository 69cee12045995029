#include "TDateTimePicker.h"

#include "DateConversion.h"
#include "UserDateFormat.h"

#include <QEvent>
#include <QLineEdit>
#include <stdexcept>

namespace {

// QLineEdit keeps this many pixels blank on each side of its text, and its cursor takes one more
// after the text even while it is hidden.
constexpr int lineEditMargin = 2;
constexpr int cursorWidth = 1;

} // namespace

TDateTimePicker::TDateTimePicker(QWidget* parent)
    : QDateEdit(parent), m_shortFormat(locale().dateFormat(QLocale::ShortFormat).toStdU16String())
{
    setCalendarPopup(true);
    setDateRange(toQDate(firstPickerDate), toQDate(lastPickerDate));
    setDisplayFormat(QString::fromStdU16String(fourDigitYearFormat(m_shortFormat)));
    connect(this, &QDateEdit::dateChanged, this, &TDateTimePicker::fitDate);
    fitDate();
}

void TDateTimePicker::assignDate(QDate date)
{
    if (!date.isValid() || date < minimumDate() || date > maximumDate())
        throw std::out_of_range("The date is outside the range the date picker can show.");
    setDate(date);
}

int TDateTimePicker::textRoom() const
{
    const QLineEdit* edit = lineEdit();
    return edit->contentsRect().marginsRemoved(edit->textMargins()).width() - 2 * lineEditMargin -
           cursorWidth;
}

DateFieldRoom TDateTimePicker::textRooms()
{
    // The spin box lays out its edit field as soon as its buttons change.
    const bool shown = calendarPopup();
    showDropDownButton(true);
    const int besideButton = textRoom();
    showDropDownButton(false);
    const int withoutButton = textRoom();
    showDropDownButton(shown);
    return {besideButton, withoutButton};
}

void TDateTimePicker::resizeEvent(QResizeEvent* event)
{
    // The spin box lays out its edit field here; the room is known only after that.
    QDateEdit::resizeEvent(event);
    fitDate();
}

void TDateTimePicker::changeEvent(QEvent* event)
{
    QDateEdit::changeEvent(event);
    if (event->type() == QEvent::LocaleChange)
        m_shortFormat = locale().dateFormat(QLocale::ShortFormat).toStdU16String();
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange ||
        event->type() == QEvent::EnabledChange || event->type() == QEvent::LocaleChange)
        fitDate();
}

void TDateTimePicker::fitDate()
{
    const QFontMetrics metrics = lineEdit()->fontMetrics();
    const QDate shown = date();
    const QLocale writing = locale();
    const FittedDateFormat fitted =
        fitDateFormat(m_shortFormat, {textRooms(), isEnabled()}, [&](std::u16string_view format) {
            return metrics.horizontalAdvance(writing.toString(
                shown, QString::fromUtf16(format.data(), qsizetype(format.size()))));
        });
    showDropDownButton(fitted.dropDownButton);
    const QString format = QString::fromStdU16String(fitted.format);
    if (displayFormat() != format)
        setDisplayFormat(format);

    const QString full = writing.toString(shown, QLocale::LongFormat);
    setToolTip(full);
    setAccessibleDescription(full);
}

void TDateTimePicker::showDropDownButton(bool shown)
{
    if (calendarPopup() == shown)
        return;
    setCalendarPopup(shown);
    // Without the calendar, the spin box would show arrows in the button's place.
    setButtonSymbols(shown ? QAbstractSpinBox::UpDownArrows : QAbstractSpinBox::NoButtons);
}
