/*
 * Cuts text at its first NUL; without one it comes back whole.
 */
#include "QtText.h"

QString visibleText(const QString& text)
{
    const auto nul = text.indexOf(QChar::Null);
    return nul < 0 ? text : text.left(nul);
}
