#include "widgets/announcer.h"

#include <QAccessible>

namespace widgets {

// Qt's UI Automation bridge passes no showing on; a string value change it raises as a notification
// carrying the text (as a change of the Value where the system lacks those).
void Announcer::announceAsValueChange(const QString &message)
{
    QAccessibleValueChangeEvent event(this, message);
    QAccessible::updateAccessibility(&event);
}

} // namespace widgets
