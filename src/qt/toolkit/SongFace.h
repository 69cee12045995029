#pragma once

#include <QFont>
#include <QStringList>

// The classic Windows Song face "宋体" at 12 pixels, the face of the forms and of a Chinese
// Windows' own text, as it is best drawn on screens of the given device pixel ratio.
QFont songFace(qreal devicePixelRatio);

// The installed faces that stand in for the Song face where it is missing, best first.
QStringList songFaceStandIns();
