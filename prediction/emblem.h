#pragma once

#include "widgets/clickablelabel.h"

#include <QPixmap>

class QTimer;

// A small devil's head that smiles for a second, then grimaces, over and over, and reports clicks.
class Emblem : public widgets::ClickableLabel
{
    Q_OBJECT

public:
    // One tick of the cycle.
    static constexpr int interval = 250;
    static constexpr int cycleLength = 11;

    explicit Emblem(QWidget *parent = nullptr);

    // The step of the cycle on show, 0 to cycleLength - 1.
    int frameIndex() const { return m_frameIndex; }
    QTimer *timer() const { return m_timer; }

public slots:
    void animate();
    void setMoving(bool moving);

private:
    void showFrame();

    QPixmap m_calm;
    QPixmap m_grimace;
    QPixmap m_wide;
    QTimer *m_timer;
    int m_frameIndex = 0;
};
