/*
 * Puts the refusal into words once and writes them to standard error before the box waits.
 */
#include "RefusedKey.h"

#include "FittedMessageBox.h"

#include <QString>
#include <iostream>

void reportRefusedKey(const HostFault& refusal, const QWidget& window)
{
    const std::string text = describe(refusal);
    std::cerr << text << std::endl;
    FittedMessageBox::warning(nullptr, window.windowTitle(), QString::fromStdString(text));
}
