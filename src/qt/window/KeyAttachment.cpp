#include "KeyAttachment.h"

#include "Message.h"

#include <QMessageBox>
#include <QString>
#include <iostream>

void reportKeyFault(const std::string& fault, const QWidget& window)
{
    if (fault.empty())
        return;
    const std::string text = fault + " " + message(MessageId::NoKeyAttached);
    std::cerr << text << std::endl;
    QMessageBox::warning(nullptr, window.windowTitle(), QString::fromStdString(text));
}
