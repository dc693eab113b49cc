/*
 * Turns a left-button release inside the label's bounds into clicked().
 */
#include "platform/imagecontrol.h"

#include <QMouseEvent>

namespace platform {

ImageControl::ImageControl(const QPixmap &picture, QWidget *parent)
    : QLabel(parent)
{
    setPixmap(picture);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setFocusPolicy(Qt::NoFocus);
}

void ImageControl::mouseReleaseEvent(QMouseEvent *event)
{
    // A press dragged off the picture before release gives no click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
    QLabel::mouseReleaseEvent(event);
}

} // namespace platform
