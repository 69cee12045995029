#include "TEdit.h"

#include "QtText.h"

#include <QFocusEvent>
#include <QGuiApplication>
#include <QPainter>
#include <QStyleHints>
#include <QTimerEvent>

TEdit::TEdit(QWidget* parent) : QLineEdit(parent)
{
    connect(this, &QLineEdit::cursorPositionChanged, this, &TEdit::restartCaret);
}

void TEdit::setText(const QString& text)
{
    const QString shown = visibleText(text);
    if (shown != QLineEdit::text())
        QLineEdit::setText(shown);
}

void TEdit::setFlat(bool flat)
{
    m_flat = flat;
    setFrame(!flat);
    setTextMargins(flat ? QMargins(1, 1, 1, 1) : QMargins());
    update();
}

void TEdit::paintEvent(QPaintEvent* event)
{
    QLineEdit::paintEvent(event);
    QPainter painter(this);
    // QLineEdit hides the caret of a read-only edit; this one keeps it, so the operator sees
    // where the focus is and where a selection by keyboard starts.
    if (isReadOnly() && m_caretShown) {
        const QRect caret = cursorRect();
        painter.fillRect(QRect(caret.center().x(), caret.top(), 1, caret.height()),
                         palette().color(QPalette::Text));
    }
    if (m_flat) {
        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}

void TEdit::focusInEvent(QFocusEvent* event)
{
    QLineEdit::focusInEvent(event);
    restartCaret();
}

void TEdit::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    m_caretTimer.stop();
    m_caretShown = false;
    update();
}

void TEdit::timerEvent(QTimerEvent* event)
{
    if (event->timerId() != m_caretTimer.timerId()) {
        QLineEdit::timerEvent(event);
        return;
    }
    m_caretShown = !m_caretShown;
    update();
}

void TEdit::restartCaret()
{
    if (!isReadOnly() || !hasFocus())
        return;
    // The caret shows at once after a move and then blinks; a flash time of 0 means no blink.
    m_caretShown = true;
    const int flashTime = QGuiApplication::styleHints()->cursorFlashTime();
    if (flashTime > 0)
        m_caretTimer.start(flashTime / 2, this);
    else
        m_caretTimer.stop();
    update();
}
