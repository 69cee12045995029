#pragma once

#include <QBasicTimer>
#include <QLineEdit>

// A single-line edit that shows a text up to its first NUL character, raises no change when
// given the text it already shows, and can be drawn with a flat one-pixel border instead of
// the sunken 3-D edge. Read-only, it still shows its caret while it has the focus.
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
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    void restartCaret();

    bool m_flat = false;
    QBasicTimer m_caretTimer;
    bool m_caretShown = false;
};
