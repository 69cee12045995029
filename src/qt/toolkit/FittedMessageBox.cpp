#include "FittedMessageBox.h"

#include <QApplication>
#include <QScreen>
#include <algorithm>

void FittedMessageBox::warning(QWidget* parent, const QString& title, const QString& text)
{
    FittedMessageBox box(QMessageBox::Warning, title, text, QMessageBox::Ok, parent);
    box.exec();
}

// True when the box, laid out for its text as it is now, fits the screen's free area.
bool FittedMessageBox::fitsScreen()
{
    // A changed text lays the box out again once its layout request is handled.
    QCoreApplication::sendPostedEvents(this, QEvent::LayoutRequest);
    const QSize frame = frameGeometry().size();
    const QSize room = screen()->availableGeometry().size();
    return frame.height() <= room.height() && frame.width() <= room.width();
}

void FittedMessageBox::showEvent(QShowEvent* event)
{
    // Qt lays the box out for its text here.
    QMessageBox::showEvent(event);
    if (!fitsScreen()) {
        const QString whole = text();
        const QString ellipsis(QChar(0x2026));
        // The longest start of the text that fits, found by halving: `fits` characters do,
        // `tooMany` do not.
        qsizetype fits = 0;
        qsizetype tooMany = whole.size();
        while (tooMany - fits > 1) {
            const qsizetype middle = fits + (tooMany - fits) / 2;
            setText(whole.left(middle) + ellipsis);
            (fitsScreen() ? fits : tooMany) = middle;
        }
        setText(whole.left(fits) + ellipsis);
        fitsScreen();
    }
    // Qt placed the box before it knew its size: keep it whole on the screen.
    const QRect room = screen()->availableGeometry();
    const QRect frame = frameGeometry();
    const QPoint inside(std::clamp(frame.left(), room.left(),
                                   std::max(room.left(), room.right() - frame.width() + 1)),
                        std::clamp(frame.top(), room.top(),
                                   std::max(room.top(), room.bottom() - frame.height() + 1)));
    if (inside != frame.topLeft())
        move(inside);
}
