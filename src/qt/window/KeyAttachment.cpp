#include "KeyAttachment.h"

#include <QApplication>
#include <QMessageBox>
#include <QString>
#include <iostream>

std::unique_ptr<KeyMemory> attachKey(const KeySource& source)
{
    OpenedKey opened = openKeySource(source);
    if (!opened.fault.empty()) {
        const std::string message = opened.fault + " The window opens with no key attached.";
        std::cerr << message << std::endl;
        QMessageBox::warning(nullptr, QApplication::applicationDisplayName(),
                             QString::fromLocal8Bit(message));
    }
    return std::move(opened.key);
}
