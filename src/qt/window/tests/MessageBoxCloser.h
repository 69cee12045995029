#pragma once

#include <QApplication>
#include <QMessageBox>
#include <QObject>
#include <QPushButton>
#include <QTest>
#include <QTimer>

// Watches for message boxes while the object lives; notes what each says and closes it with
// its first button, so that code which shows a box and waits for the operator runs through.
class MessageBoxCloser : public QObject
{
public:
    int count = 0; // boxes closed
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QString text;  // of the last box closed
    QString title; // of the last box closed

    MessageBoxCloser()
    {
        m_timer.setInterval(10);
        connect(&m_timer, &QTimer::timeout, this, &MessageBoxCloser::poll);
        m_timer.start();
    }

private:
    void poll()
    {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* box = qobject_cast<QMessageBox*>(widget);
            if (box == nullptr || !box->isVisible())
                continue;
            ++count;
            icon = box->icon();
            text = box->text();
            title = box->windowTitle();
            QTest::mouseClick(box->buttons().value(0), Qt::LeftButton);
            return;
        }
    }

    QTimer m_timer;
};
