#pragma once

#include "TComboBox.h"

#include <QColor>

// A drop-down combo box with an edit field, drawn flat: a one-pixel border in `ColorBorder`
// around a `Color` background, and a plain arrow instead of the 3-D drop-down button.
class TFlatComboBox : public TComboBox
{
    Q_OBJECT
    Q_PROPERTY(QColor Color READ color WRITE setColor)
    Q_PROPERTY(QColor ColorBorder READ colorBorder WRITE setColorBorder)

public:
    explicit TFlatComboBox(QWidget* parent = nullptr);

    QColor color() const { return m_color; }
    void setColor(const QColor& color);

    QColor colorBorder() const { return m_colorBorder; }
    void setColorBorder(const QColor& color);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QRect arrowRect() const;

    QColor m_color;
    QColor m_colorBorder;
};
