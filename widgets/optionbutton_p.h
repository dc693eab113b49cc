#pragma once

namespace widgets {

// Whether assistive technology is told that an option button can be checked. One per system.
bool optionButtonsCheckable();

} // namespace widgets
