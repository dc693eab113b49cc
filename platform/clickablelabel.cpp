#include "platform/clickablelabel.h"

#include "platform/accessibility.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace platform {

ClickableLabel::ClickableLabel(QWidget *parent) : QLabel(parent)
{
    installAccessibleInterfaces();
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

void ClickableLabel::makeLink(const QString &address)
{
    m_link = true;
    m_address = address;
    // Tab only: a click opens the link without moving the focus.
    setFocusPolicy(Qt::TabFocus);
    QFont underlined = font();
    underlined.setUnderline(true);
    setFont(underlined);
}

void ClickableLabel::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
    QLabel::mouseReleaseEvent(event);
}

void ClickableLabel::keyPressEvent(QKeyEvent *event)
{
    if (isLink() && !event->isAutoRepeat()
        && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space)) {
        emit clicked();
        return;
    }
    QLabel::keyPressEvent(event);
}

void ClickableLabel::paintEvent(QPaintEvent *event)
{
    QLabel::paintEvent(event);
    if (!hasFocus())
        return;
    // Solid and in the highlight colour: the styles' own dotted or faint frames are easy to miss.
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::Highlight));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

} // namespace platform
