#pragma once

#include <QMessageBox>

// A message box that never outgrows its screen. Qt sizes a box to its whole text, however long,
// and a box taller than the screen hides its buttons and keeps the window under it from every
// click. This box cuts a text too long to show whole at the length that fits, with an ellipsis;
// the whole text is the caller's to keep elsewhere (on the standard error, say).
class FittedMessageBox : public QMessageBox
{
public:
    using QMessageBox::QMessageBox;

    // A warning under `title`, shown and waited for as QMessageBox::warning does.
    static void warning(QWidget* parent, const QString& title, const QString& text);

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool fitsScreen();
};
