#include "platform/touch.h"

#include <emscripten.h>

// The browser's answer for its primary pointing device: a finger is "coarse".
EM_JS(bool, primaryPointerIsCoarse, (), { return window.matchMedia('(pointer: coarse)').matches; });

namespace platform {

bool touchFirst()
{
    return primaryPointerIsCoarse();
}

} // namespace platform
