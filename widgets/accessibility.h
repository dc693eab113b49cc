#pragma once

#include <QAccessible>

struct QMetaObject;

namespace widgets {

// What assistive technology sees of the program's own kinds of control and window. Each kind
// registers its interface for its own type; objects of any other type, Qt's menus and dialogs
// among them, keep the interfaces Qt gives them.
using InterfaceMaker = QAccessibleInterface *(*)(QObject *object);

// Registers `make` for objects of `type` and of the types derived from it that register nothing
// of their own. Safe to call more than once for the same type.
void registerAccessibleInterface(const QMetaObject &type, InterfaceMaker make);

} // namespace widgets
