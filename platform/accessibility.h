#pragma once

namespace platform {

// Lets assistive technology see the program's own kinds of control for what they are: links, radio
// buttons, a frame and a dialog, a notification. Safe to call more than once.
void installAccessibleInterfaces();

} // namespace platform
