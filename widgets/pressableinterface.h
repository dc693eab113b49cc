#pragma once

#include "widgets/accessibility.h"

namespace widgets {

// What screen readers see of a control with a caption and a press action that does what a click does.
class PressableInterface : public WidgetInterface
{
public:
    using WidgetInterface::WidgetInterface;

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty())
            return caption();
        return WidgetInterface::text(t);
    }

    QStringList actionNames() const override { return QStringList {pressAction()} + WidgetInterface::actionNames(); }

    void doAction(const QString &action) override
    {
        if (action == pressAction())
            press();
        else
            WidgetInterface::doAction(action);
    }

protected:
    virtual QString caption() const = 0;
    virtual void press() = 0;
};

} // namespace widgets
