/*
 * Draws the combo box by hand and places the edit field inside the drawing. arrowRect() is the one
 * source of the arrow's place: resizeEvent() ends the edit short of it and paintEvent() fills it,
 * so the two stay in step. The colour setters store a colour and schedule a repaint.
 */
#include "TFlatComboBoxUnit.h"

#include <QLineEdit>
#include <QPainter>
#include <QPolygon>

namespace {
constexpr int arrowWidth = 13;
}

TFlatComboBox::TFlatComboBox(QWidget* parent)
    : TComboBox(parent), m_color(palette().color(QPalette::Base)), m_colorBorder(Qt::black)
{
    lineEdit()->setFrame(false);
}

void TFlatComboBox::setColor(const QColor& color)
{
    m_color = color;
    QPalette p = lineEdit()->palette();
    // The edit paints its own background, so it needs the colour in all three groups, or a
    // disabled or inactive box would show two colours.
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        p.setColor(group, QPalette::Base, color);
    lineEdit()->setPalette(p);
    update();
}

void TFlatComboBox::setColorBorder(const QColor& color)
{
    m_colorBorder = color;
    update();
}

QRect TFlatComboBox::arrowRect() const
{
    // At width 100 and height 21 this covers columns 86 to 98 and rows 1 to 19, clear of the
    // one-pixel border.
    return {width() - 1 - arrowWidth, 1, arrowWidth, height() - 2};
}

void TFlatComboBox::resizeEvent(QResizeEvent* event)
{
    TComboBox::resizeEvent(event);
    // The edit field fills everything inside the border left of the arrow.
    lineEdit()->setGeometry(2, 2, arrowRect().left() - 3, height() - 4);
}

void TFlatComboBox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), m_color);
    painter.setPen(m_colorBorder);
    painter.drawRect(rect().adjusted(0, 0, -1, -1));

    const QRect arrow = arrowRect();
    painter.fillRect(arrow, palette().color(QPalette::Button));
    painter.drawLine(arrow.topLeft(), arrow.bottomLeft());

    const QPoint centre = arrow.center() + QPoint(1, 1);
    const QPolygon triangle(
        {centre + QPoint(-3, -2), centre + QPoint(3, -2), centre + QPoint(0, 1)});
    const QColor arrowColour =
        palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText);
    painter.setPen(arrowColour);
    painter.setBrush(arrowColour);
    painter.drawPolygon(triangle);
}
