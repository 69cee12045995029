#pragma once

#include <QByteArrayView>
#include <QString>

// Text from the key and from the classic platform is byte text in the simplified-Chinese
// ANSI code page. GB18030 is a superset of that code page, so every such text decodes.

// Decodes `bytes` as GB18030, one character per byte sequence. NUL bytes are kept, so a run
// of N bytes stays N characters long when it is ASCII. A byte that starts no valid sequence,
// or a sequence cut short by the end of the run, becomes U+FFFD and decoding resumes at the
// next byte: a malformed key can garble a character but never hide the rest of a field.
QString fromAnsi(QByteArrayView bytes);

// The part of `text` that a control shows: everything before the first NUL character.
QString visibleText(const QString& text);
