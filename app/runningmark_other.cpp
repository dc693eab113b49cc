#include "app/runningmark.h"

namespace startup {

void markRunning() { }

} // namespace startup
