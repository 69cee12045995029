#pragma once

#include <QWidget>

// What becomes of a form once it has been asked to close.
enum class TCloseAction
{
    caNone,
    caHide,
    caFree,
    caMinimize
};

// A top-level window whose show, close and destroy events reach handlers bound by name in
// its form file, as signals: `shown()`, `closing(TCloseAction&)` and `destroying()`. It knows
// nothing of the application: whoever owns it learns of its closing through `closed(bool&)`.
class TForm : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(int fontHeight READ fontHeight WRITE setFontHeight)
    Q_PROPERTY(bool resizable READ isResizable WRITE setResizable)

public:
    explicit TForm(QWidget* parent = nullptr);

    // The height of the form's font in pixels, negative as it is stored: -12 is a font whose
    // characters are 12 pixels high. Pixels rather than points keep the text in step with the
    // layout, which is in pixels too: on a scaled screen both grow by the same factor.
    int fontHeight() const;
    void setFontHeight(int height);

    // A window that is not resizable keeps the size it has when this is set, and offers
    // neither a minimise nor a maximise button: only the system menu and the close box.
    bool isResizable() const { return m_resizable; }
    void setResizable(bool resizable);

    // Destroys the form once control is back in the event loop, raising `destroying()` first.
    void release();

signals:
    void shown();
    void closing(TCloseAction& action);
    // Raised once the form has agreed to close, before it carries out its close action. A
    // receiver that sets `handled` takes the form's end in hand, and the form does nothing
    // more: the application does so for its main form, whose closing ends the program.
    void closed(bool& handled);
    void destroying();

protected:
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    bool m_resizable = true;
};
