#pragma once

namespace platform {

// Whether the screen is worked mainly by a finger rather than a mouse (the page on a phone or a
// tablet): the controls then need room for one.
bool touchFirst();

} // namespace platform
