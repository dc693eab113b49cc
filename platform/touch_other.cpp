#include "platform/touch.h"

namespace platform {

// A desktop keeps the layout it was drawn with, touch screen or not.
bool touchFirst()
{
    return false;
}

} // namespace platform
