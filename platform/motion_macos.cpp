/*
 * Reads the reduced-motion preference once; an absent or unusable value leaves motion wanted.
 */
#include "platform/motion.h"

#include <CoreFoundation/CoreFoundation.h>

namespace platform {

void Motion::followDesktop()
{
    Boolean valid = false;
    const Boolean reduce
        = CFPreferencesGetAppBooleanValue(CFSTR("reduceMotion"), CFSTR("com.apple.universalaccess"), &valid);
    m_desktopWanted = !(valid && reduce);
}

} // namespace platform
