#include "TForm.h"

#include "WindowsPalette.h"

#include <QCloseEvent>

TForm::TForm(QWidget* parent) : QWidget(parent)
{
    // Forms are laid out in the light Windows colours, red captions and white fields among
    // them, so they keep those colours whatever the desktop's theme; the controls inherit them.
    setPalette(windowsPalette());
}

int TForm::fontHeight() const
{
    return -font().pixelSize();
}

void TForm::setFontHeight(int height)
{
    QFont f = font();
    f.setPixelSize(std::abs(height));
    setFont(f);
}

void TForm::setResizable(bool resizable)
{
    m_resizable = resizable;
    if (resizable) {
        setMinimumSize(0, 0);
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        setWindowFlags(Qt::Window);
    } else {
        setFixedSize(size());
        setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                       Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    }
}

void TForm::release()
{
    deleteLater();
}

bool TForm::event(QEvent* event)
{
    // Deferred deletion is the one way a form dies, so the derived window is still whole here.
    if (event->type() == QEvent::DeferredDelete)
        emit destroying();
    return QWidget::event(event);
}

void TForm::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!event->spontaneous())
        emit shown();
}

void TForm::closeEvent(QCloseEvent* event)
{
    auto action = TCloseAction::caHide;
    emit closing(action);
    if (action == TCloseAction::caNone) {
        event->ignore();
        return;
    }
    event->accept();

    bool handled = false;
    emit closed(handled);
    if (handled)
        return;
    switch (action) {
    case TCloseAction::caFree:
        release();
        break;
    case TCloseAction::caMinimize:
        event->ignore();
        showMinimized();
        break;
    case TCloseAction::caHide:
    case TCloseAction::caNone:
        break;
    }
}
