#include "widgets/optionbutton.h"

#include "widgets/accessibility.h"
#include "widgets/contrast.h"
#include "widgets/optionbutton_p.h"
#include "widgets/pressableinterface.h"

#include <QStyleOptionButton>
#include <QStylePainter>

#include <algorithm>

namespace widgets {

namespace {

// Only one button of a group can be down: that is a radio button, whatever it looks like.
class OptionButtonInterface : public PressableInterface
{
public:
    explicit OptionButtonInterface(OptionButton *button) : PressableInterface(button, QAccessible::RadioButton) { }

    static QAccessibleInterface *make(QObject *object)
    {
        return new OptionButtonInterface(static_cast<OptionButton *>(object));
    }

    OptionButton *button() const { return static_cast<OptionButton *>(widget()); }

    QAccessible::State state() const override
    {
        QAccessible::State state = PressableInterface::state();
        state.checkable = optionButtonsCheckable();
        state.checked = button()->isChecked();
        return state;
    }

protected:
    QString caption() const override { return button()->text(); }
    void press() override { button()->click(); }
};

} // namespace

OptionButton::OptionButton(const QString &text, QWidget *parent) : QPushButton(text, parent)
{
    registerAccessibleInterface(staticMetaObject, OptionButtonInterface::make);
    setCheckable(true);
    setAutoDefault(false);
}

void OptionButton::paintEvent(QPaintEvent *)
{
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    if (isChecked()) {
        if (m_pressedFrom != option.palette.cacheKey()) {
            m_pressedFrom = option.palette.cacheKey();
            std::fill(std::begin(m_pressed), std::end(m_pressed), std::nullopt);
        }
        const QPalette::ColorGroup group = option.palette.currentColorGroup();
        std::optional<QPalette> &pressed = m_pressed[group < QPalette::NColorGroups ? group : QPalette::Active];
        if (!pressed) {
            pressed = option.palette;
            const QColor face = pressedFace(option.palette);
            pressed->setColor(QPalette::Button, face);
            pressed->setColor(QPalette::ButtonText, readableOn(face));
        }
        option.palette = *pressed;
        option.palette.setCurrentColorGroup(group);
    }
    // The frame as the style draws it, the caption over the whole face: the Windows style keeps the
    // caption inside margins that a button as low as a day's leaves no room in, and cuts the letters.
    painter.drawControl(QStyle::CE_PushButtonBevel, option);
    QStyleOptionButton caption = option;
    caption.rect = rect();
    painter.drawControl(QStyle::CE_PushButtonLabel, caption);
    if (option.state & QStyle::State_HasFocus) {
        QStyleOptionFocusRect focus;
        focus.QStyleOption::operator=(option);
        focus.rect = style()->subElementRect(QStyle::SE_PushButtonFocusRect, &option, this);
        painter.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
    }
}

} // namespace widgets
