#include "SongFace.h"

QFont songFace()
{
    QFont song(QStringLiteral("宋体"));
    song.setPixelSize(12);
    return song;
}

QStringList songFaceStandIns(qreal devicePixelRatio)
{
    // The Song face itself, where it is installed.
    QStringList faces{QStringLiteral("SimSun"), QStringLiteral("NSimSun")};
    // At 12 pixels the Song face draws hand-made bitmap glyphs, one pixel wide and crisp, not
    // outlines. WenQuanYi Bitmap Song has such glyphs at that size; it is the closest stand-in,
    // and its glyphs need no rendering. A bitmap face cannot grow with the screen, though: on a
    // scaled screen it would draw glyphs of half the size at the scaled spacing, so there only
    // the outline faces stand in.
    if (devicePixelRatio == 1.0)
        faces.append(QStringLiteral("WenQuanYi Bitmap Song"));
    // The free outline Song/Ming faces keep every caption in a Chinese face of the same style.
    faces.append({QStringLiteral("AR PL UMing CN"), QStringLiteral("AR PL UMing TW"),
                  QStringLiteral("AR PL SungtiL GB"), QStringLiteral("Noto Serif CJK SC")});
    return faces;
}
