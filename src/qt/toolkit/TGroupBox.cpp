#include "TGroupBox.h"

#include <QStyleOptionGroupBox>

TGroupBox::TGroupBox(QWidget* parent) : QGroupBox(parent) {}

void TGroupBox::setCaptionColor(const QColor& color)
{
    m_captionColor = color;
    update();
}

void TGroupBox::initStyleOption(QStyleOptionGroupBox* option) const
{
    QGroupBox::initStyleOption(option);
    // A disabled group keeps the grey caption that tells it is disabled.
    if (!m_captionColor.isValid() || !isEnabled())
        return;
    // Styles take the caption's colour either from the option's own text colour or from the
    // text role of the palette it carries; both are set, the group's palette is not.
    option->textColor = m_captionColor;
    option->palette.setColor(QPalette::WindowText, m_captionColor);
}
