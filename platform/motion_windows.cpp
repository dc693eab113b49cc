#include "platform/motion.h"

#include <qt_windows.h>

namespace platform {

void Motion::followDesktop()
{
    BOOL enabled = TRUE;
    if (SystemParametersInfoW(SPI_GETCLIENTAREAANIMATION, 0, &enabled, 0))
        m_desktopWanted = enabled != FALSE;
}

} // namespace platform
