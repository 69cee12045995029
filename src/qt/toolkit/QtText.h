#pragma once

#include <QString>
#include <string_view>

// Text from the core, which speaks UTF-16 without Qt.
inline QString toQString(std::u16string_view text)
{
    return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

// The part of `text` that a control shows: everything before the first NUL character.
QString visibleText(const QString& text);
