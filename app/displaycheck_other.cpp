#include "app/displaycheck.h"

namespace startup {

// Windows and macOS always have a display for a desktop program.
DisplayCheck::DisplayCheck() = default;
DisplayCheck::~DisplayCheck() = default;
void DisplayCheck::passed() { }

} // namespace startup
