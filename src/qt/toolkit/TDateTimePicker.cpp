#include "TDateTimePicker.h"

#include "DateConversion.h"
#include "ShownDateFormat.h"
#include "UserDateFormat.h"

#include <QEvent>
#include <QLineEdit>
#include <algorithm>
#include <stdexcept>

namespace {

// QLineEdit keeps this many pixels blank on each side of its text, and its cursor takes one more
// after the text even while it is hidden.
constexpr int lineEditMargin = 2;
constexpr int cursorWidth = 1;

QStringList formatsFor(const QString& shortFormat)
{
    QStringList formats;
    for (const std::u16string& format : shownDateFormats(shortFormat.toStdU16String()))
        formats.append(QString::fromStdU16String(format));
    return formats;
}

} // namespace

TDateTimePicker::TDateTimePicker(QWidget* parent)
    : QDateEdit(parent), m_formats(formatsFor(locale().dateFormat(QLocale::ShortFormat)))
{
    setCalendarPopup(true);
    setDateRange(toQDate(firstPickerDate), toQDate(lastPickerDate));
    setDisplayFormat(m_formats.front());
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

void TDateTimePicker::resizeEvent(QResizeEvent* event)
{
    // The spin box lays out its edit field here; the room is known only after that.
    QDateEdit::resizeEvent(event);
    fitDate();
}

void TDateTimePicker::changeEvent(QEvent* event)
{
    QDateEdit::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange ||
        event->type() == QEvent::EnabledChange)
        fitDate();
}

void TDateTimePicker::fitDate()
{
    // A disabled field cannot open its calendar, so its button may give its room to the date.
    showDropDownButton(true);
    if (!fitFormat() && !isEnabled()) {
        showDropDownButton(false);
        fitFormat();
    }

    const QString full = locale().toString(date(), QLocale::LongFormat);
    setToolTip(full);
    setAccessibleDescription(full);
}

bool TDateTimePicker::fitFormat()
{
    const QFontMetrics metrics = lineEdit()->fontMetrics();
    const int room = textRoom();
    const auto fits = [&](const QString& format) {
        return metrics.horizontalAdvance(locale().toString(date(), format)) <= room;
    };
    const auto fitting = std::find_if(m_formats.begin(), m_formats.end(), fits);
    const QString& chosen = fitting != m_formats.end() ? *fitting : m_formats.back();
    if (displayFormat() != chosen)
        setDisplayFormat(chosen);
    return fitting != m_formats.end();
}

void TDateTimePicker::showDropDownButton(bool shown)
{
    if (calendarPopup() == shown)
        return;
    setCalendarPopup(shown);
    // Without the calendar, the spin box would show arrows in the button's place.
    setButtonSymbols(shown ? QAbstractSpinBox::UpDownArrows : QAbstractSpinBox::NoButtons);
}
