#pragma once

#include <QLineEdit>

// A single-line edit that shows a text up to its first NUL character, raises no change when
// given the text it already shows, and can be drawn with a flat one-pixel border instead of
// the sunken 3-D edge.
class TEdit : public QLineEdit
{
    Q_OBJECT
    Q_PROPERTY(bool flat READ isFlat WRITE setFlat)

public:
    explicit TEdit(QWidget* parent = nullptr);

    void setText(const QString& text);

    bool isFlat() const { return m_flat; }
    void setFlat(bool flat);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_flat = false;
};
