#include "widgets/optionbutton_p.h"

namespace widgets {

// Qt's UI Automation bridge gives whatever is checkable a Toggle pattern, which a radio button must
// not have: it is chosen, never toggled off.
bool optionButtonsCheckable()
{
    return false;
}

} // namespace widgets
