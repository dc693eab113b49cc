/*
 * A checkable push button that, while checked, is drawn with a distinct face and a text colour
 * chosen to suit it.
 */
#include "platform/optionbutton.h"

#include "platform/accessibility.h"
#include "platform/ui.h"

#include <QStyleOptionButton>
#include <QStylePainter>

namespace platform {

OptionButton::OptionButton(const QString &text, QWidget *parent) : QPushButton(text, parent)
{
    installAccessibleInterfaces();
    setCheckable(true);
    setAutoDefault(false);
}

void OptionButton::paintEvent(QPaintEvent *)
{
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    if (isChecked()) {
        // Only this paint's copy of the palette changes, so pressedFace() starts from the
        // unpressed face each time.
        const QColor face = pressedFace(option.palette);
        option.palette.setColor(QPalette::Button, face);
        option.palette.setColor(QPalette::ButtonText, readableOn(face));
    }
    painter.drawControl(QStyle::CE_PushButton, option);
}

} // namespace platform
