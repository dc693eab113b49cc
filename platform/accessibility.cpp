#include "platform/accessibility.h"

#include "platform/clickablelabel.h"
#include "platform/optionbutton.h"

#include <QAccessibleWidget>

namespace platform {

namespace {

// A control with a caption and a press action that does what a click does.
class PressableInterface : public QAccessibleWidget
{
public:
    using QAccessibleWidget::QAccessibleWidget;

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty())
            return caption();
        return QAccessibleWidget::text(t);
    }

    QStringList actionNames() const override { return QStringList {pressAction()} + QAccessibleWidget::actionNames(); }

    void doAction(const QString &action) override
    {
        if (action == pressAction())
            press();
        else
            QAccessibleWidget::doAction(action);
    }

protected:
    virtual QString caption() const = 0;
    virtual void press() = 0;
};

// A label that acts on a click: a link, or a picture with a press action.
class ClickableLabelInterface : public PressableInterface
{
public:
    explicit ClickableLabelInterface(ClickableLabel *label) : PressableInterface(label) { }

    ClickableLabel *label() const { return static_cast<ClickableLabel *>(widget()); }

    // Asked each time: the interface may be made before the label becomes a link or gets its picture.
    QAccessible::Role role() const override
    {
        if (label()->isLink())
            return QAccessible::Link;
        return label()->pixmap().isNull() ? QAccessible::StaticText : QAccessible::Graphic;
    }

    QString text(QAccessible::Text t) const override
    {
        switch (t) {
        case QAccessible::Description:
            if (!label()->accessibleDescription().isEmpty())
                return label()->accessibleDescription();
            return label()->address().isEmpty() ? label()->toolTip().trimmed() : label()->address();
        case QAccessible::Value:
            return label()->address();
        default:
            return PressableInterface::text(t);
        }
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.linked = label()->isLink();
        return state;
    }

protected:
    QString caption() const override { return label()->text(); }
    void press() override { label()->activate(); }
};

// Only one button of a group can be down: that is a radio button, whatever it looks like.
class OptionButtonInterface : public PressableInterface
{
public:
    explicit OptionButtonInterface(OptionButton *button) : PressableInterface(button, QAccessible::RadioButton) { }

    OptionButton *button() const { return static_cast<OptionButton *>(widget()); }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.checkable = true;
        state.checked = button()->isChecked();
        return state;
    }

protected:
    QString caption() const override { return button()->text(); }
    void press() override { button()->click(); }
};

QAccessibleInterface *factory(const QString &className, QObject *object)
{
    auto *widget = qobject_cast<QWidget *>(object);
    if (!widget)
        return nullptr;
    if (className == QLatin1String("platform::ClickableLabel"))
        return new ClickableLabelInterface(static_cast<ClickableLabel *>(widget));
    if (className == QLatin1String("platform::OptionButton"))
        return new OptionButtonInterface(static_cast<OptionButton *>(widget));
    if (className == QLatin1String("platform::Announcer"))
        return new QAccessibleWidget(widget, QAccessible::Notification);
    // The program's own windows are plain widgets, which Qt would present as a mere pane.
    if (widget->isWindow() && widget->metaObject()->superClass() == &QWidget::staticMetaObject
        && className == QLatin1String(widget->metaObject()->className())) {
        const bool dialog = widget->windowType() == Qt::Tool || widget->windowType() == Qt::Dialog;
        return new QAccessibleWidget(widget, dialog ? QAccessible::Dialog : QAccessible::Window);
    }
    return nullptr;
}

} // namespace

void installAccessibleInterfaces()
{
    static const bool installed = [] {
        QAccessible::installFactory(factory);
        return true;
    }();
    Q_UNUSED(installed);
}

} // namespace platform
