#include "SongFace.h"

QFont songFace(qreal devicePixelRatio)
{
    QFont song(QStringLiteral("宋体"));
    song.setPixelSize(12);
    // At 12 pixels the Song face draws hand-made bitmap glyphs, crisp and one pixel wide, not
    // its outlines; so do the AR PL UMing faces, which carry bitmaps for that size, but only
    // where nothing asks for smoothed text. On a scaled screen no bitmap fits, and the outlines
    // are drawn smoothed.
    if (devicePixelRatio == 1.0)
        song.setStyleStrategy(QFont::NoAntialias);
    return song;
}

QStringList songFaceStandIns()
{
    // The Song face itself, where it is installed; then the free Song/Ming faces. AR PL UMing
    // gives every character the Song face's width (6 pixels for a Latin letter or digit, 12
    // for a Chinese character, at 12 pixels), so that each caption fills just the room the
    // form gives it.
    return {QStringLiteral("SimSun"),           QStringLiteral("NSimSun"),
            QStringLiteral("AR PL UMing CN"),   QStringLiteral("AR PL UMing TW"),
            QStringLiteral("AR PL SungtiL GB"), QStringLiteral("Noto Serif CJK SC")};
}
