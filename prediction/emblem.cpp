#include "prediction/emblem.h"

#include "platform/motion.h"

#include <QTimer>

Emblem::Emblem(QWidget *parent)
    : ClickableLabel(parent), m_calm(QStringLiteral(":/emblem/calm.gif")),
      m_grimace(QStringLiteral(":/emblem/grimace.gif")), m_wide(QStringLiteral(":/emblem/wide.gif")),
      m_timer(new QTimer(this))
{
    setObjectName(QStringLiteral("Image1"));
    setCursor(Qt::CrossCursor);
    setAccessibleName(tr("Чертёнок"));
    setAccessibleDescription(tr("Нажмите, чтобы узнать, как связаться с автором"));
    showFrame();

    m_timer->setObjectName(QStringLiteral("Timer1"));
    m_timer->setInterval(interval);
    connect(m_timer, &QTimer::timeout, this, &Emblem::animate);
    connect(platform::Motion::instance(), &platform::Motion::wantedChanged, this, &Emblem::setMoving);
    setMoving(platform::Motion::instance()->wanted());
}

void Emblem::setMoving(bool moving)
{
    // Where the desktop wants nothing to move, the calm face stays.
    if (moving) {
        m_timer->start();
    } else {
        m_timer->stop();
        m_frameIndex = 0;
        showFrame();
    }
}

void Emblem::animate()
{
    m_frameIndex = (m_frameIndex + 1) % cycleLength;
    showFrame();
}

void Emblem::showFrame()
{
    // Calm for the last three steps and the first, the mouth opening and closing in between.
    const QPixmap *const cycle[cycleLength] = {&m_calm, &m_grimace, &m_wide, &m_grimace, &m_wide, &m_grimace,
                                               &m_wide, &m_grimace, &m_calm, &m_calm,    &m_calm};
    // Shares the decoded picture; the label repaints only its own rectangle.
    setPixmap(*cycle[m_frameIndex]);
}
