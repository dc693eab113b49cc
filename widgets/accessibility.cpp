#include "widgets/accessibility.h"

#include <QHash>
#include <QMetaObject>

namespace widgets {

namespace {

QHash<const QMetaObject *, InterfaceMaker> &makers()
{
    static QHash<const QMetaObject *, InterfaceMaker> registered;
    return registered;
}

QAccessibleInterface *factory(const QString &, QObject *object)
{
    // The object's own type first, then its bases: the nearest registered type decides.
    for (const QMetaObject *type = object->metaObject(); type; type = type->superClass()) {
        if (const InterfaceMaker make = makers().value(type))
            return make(object);
    }
    return nullptr;
}

} // namespace

void registerAccessibleInterface(const QMetaObject &type, InterfaceMaker make)
{
    static const bool installed = [] {
        QAccessible::installFactory(factory);
        return true;
    }();
    Q_UNUSED(installed);
    makers().insert(&type, make);
}

void *WidgetInterface::interface_cast(QAccessible::InterfaceType type)
{
    if (type == QAccessible::ActionInterface && actionNames().isEmpty())
        return nullptr;
    return QAccessibleWidget::interface_cast(type);
}

} // namespace widgets
