#pragma once

#include <QColor>
#include <QGroupBox>

// A group box whose caption may have a colour of its own. Unlike a palette, that colour stays
// with the caption: the controls inside keep the window's text colour.
class TGroupBox : public QGroupBox
{
    Q_OBJECT
    Q_PROPERTY(QColor captionColor READ captionColor WRITE setCaptionColor)

public:
    explicit TGroupBox(QWidget* parent = nullptr);

    // An invalid colour, the default, draws the caption in the window's text colour.
    QColor captionColor() const { return m_captionColor; }
    void setCaptionColor(const QColor& color);

protected:
    void initStyleOption(QStyleOptionGroupBox* option) const override;

private:
    QColor m_captionColor;
};
