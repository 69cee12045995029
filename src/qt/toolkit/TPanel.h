#pragma once

#include <QFrame>

// A plain container with an outer and an inner one-pixel bevel.
class TPanel : public QFrame
{
    Q_OBJECT
    Q_PROPERTY(TBevelCut bevelOuter READ bevelOuter WRITE setBevelOuter)
    Q_PROPERTY(TBevelCut bevelInner READ bevelInner WRITE setBevelInner)

public:
    // Which way a bevel looks: cut into the surface, raised from it, or not drawn.
    enum TBevelCut
    {
        bvNone,
        bvLowered,
        bvRaised
    };
    Q_ENUM(TBevelCut)

    explicit TPanel(QWidget* parent = nullptr);

    TBevelCut bevelOuter() const { return m_outer; }
    void setBevelOuter(TBevelCut cut);
    TBevelCut bevelInner() const { return m_inner; }
    void setBevelInner(TBevelCut cut);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TBevelCut m_outer = bvRaised;
    TBevelCut m_inner = bvNone;
};
