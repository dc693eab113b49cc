#include "app/platformchoice.h"

namespace startup {

// Windows and macOS have one platform plugin for their own windowing system, whatever DISPLAY or
// WAYLAND_DISPLAY say (Wine, for one, passes them on).
QByteArray preferredPlatform(const QStringList &)
{
    return {};
}

} // namespace startup
