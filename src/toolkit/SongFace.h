#pragma once

#include <QStringList>

// The installed faces that stand in for the classic Windows Song face "宋体", which forms name
// for all their text, best first, for screens of the given device pixel ratio.
QStringList songFaceStandIns(qreal devicePixelRatio);
