/*
 * Cuts text at its first NUL before comparing it with the shown one, and paints the flat border
 * over the base drawing.
 */
#include "TEdit.h"

#include "AnsiText.h"

#include <QPainter>

TEdit::TEdit(QWidget* parent) : QLineEdit(parent) {}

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
    if (!m_flat)
        return;
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::WindowText));
    // The outline reaches one pixel beyond the given size, hence the shrink.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}
