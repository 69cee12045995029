#pragma once

#include <QFont>
#include <QStringList>

// The Song face at 12 pixels, the face of the forms and of a Chinese Windows' own text.
QFont songFace();

// The installed faces that stand in for the classic Windows Song face "宋体", which forms name
// for all their text, best first, for screens of the given device pixel ratio.
QStringList songFaceStandIns(qreal devicePixelRatio);
