#pragma once

#include <QPushButton>

namespace widgets {

// An option button with the look of a push button: it stays down while its entry is chosen. The
// down face stands out from the others by more than a shade, and assistive technology sees a radio
// button, described by the group it belongs to.
class OptionButton : public QPushButton
{
    Q_OBJECT

public:
    OptionButton(const QString &text, QWidget *parent);

protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace widgets
