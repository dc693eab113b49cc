#pragma once

#include <QAccessibleWidget>

struct QMetaObject;

namespace widgets {

// What assistive technology sees of the program's own kinds of control and window. Each kind
// registers its interface for its own type; objects of any other type, Qt's menus and dialogs
// among them, keep the interfaces Qt gives them.
using InterfaceMaker = QAccessibleInterface *(*)(QObject *object);

// Registers `make` for objects of `type` and of the types derived from it that register nothing
// of their own. Safe to call more than once for the same type.
void registerAccessibleInterface(const QMetaObject &type, InterfaceMaker make);

// The base of the program's own interfaces. Qt's UI Automation bridge gives every element but
// static text a Value pattern, writable unless the element is read-only, and an Invoke pattern to
// every element with an action interface, even one without actions: nothing of ours takes typed
// text, and only what can be pressed offers Invoke.
class WidgetInterface : public QAccessibleWidget
{
public:
    using QAccessibleWidget::QAccessibleWidget;

    QAccessible::State state() const override;
    void *interface_cast(QAccessible::InterfaceType type) override;
};

} // namespace widgets
