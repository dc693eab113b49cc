#include "widgets/accessibility.h"

namespace widgets {

// As Qt has it: over AT-SPI a read-only toggle or link would be read out as one the user cannot use.
QAccessible::State WidgetInterface::state() const
{
    return QAccessibleWidget::state();
}

} // namespace widgets
