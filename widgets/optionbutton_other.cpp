/*
 * Lets OptionButtonInterface report option buttons as checkable alongside their checked state.
 */
#include "widgets/optionbutton_p.h"

namespace widgets {

bool optionButtonsCheckable()
{
    return true;
}

} // namespace widgets
