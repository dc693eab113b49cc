#include "widgets/accessibility.h"

namespace widgets {

// Read-only, so that the Value pattern Qt's UI Automation bridge gives the element takes no text.
QAccessible::State WidgetInterface::state() const
{
    QAccessible::State state = QAccessibleWidget::state();
    state.readOnly = true;
    return state;
}

} // namespace widgets
