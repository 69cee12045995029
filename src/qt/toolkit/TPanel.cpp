/*
 * Paints up to two nested one-pixel bevels, the outer one first.
 */
#include "TPanel.h"

#include <QPainter>
#include <qdrawutil.h>

TPanel::TPanel(QWidget* parent) : QFrame(parent) {}

void TPanel::setBevelOuter(TBevelCut cut)
{
    m_outer = cut;
    update();
}

void TPanel::setBevelInner(TBevelCut cut)
{
    m_inner = cut;
    update();
}

void TPanel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QRect bevel = rect();
    for (const TBevelCut cut : {m_outer, m_inner}) {
        // A bevel that is not drawn takes no room: with the outer one off, the inner one sits at
        // the panel's edge.
        if (cut != bvNone) {
            qDrawShadeRect(&painter, bevel, palette(), cut == bvLowered, 1);
            bevel.adjust(1, 1, -1, -1);
        }
    }
}
