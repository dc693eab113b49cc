#pragma once

#include <QLabel>

namespace platform {

// A picture at its natural size that reports clicks; many of them can share one spot.
class ImageControl : public QLabel
{
    Q_OBJECT

public:
    explicit ImageControl(const QPixmap &picture, QWidget *parent = nullptr);

signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
};

} // namespace platform
