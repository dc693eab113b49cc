#include "platform/motion.h"

#include <emscripten.h>
#include <emscripten/bind.h>
#include <functional>

namespace platform {

namespace {

std::function<void(bool)> &reducedMotionListener()
{
    static std::function<void(bool)> listener;
    return listener;
}

void reducedMotionChanged(bool reduce)
{
    if (reducedMotionListener())
        reducedMotionListener()(reduce);
}

} // namespace

} // namespace platform

// The browser's setting, which follows the system's, and its changes while the page is open.
EM_JS(bool, watchReducedMotion, (), {
    const query = window.matchMedia('(prefers-reduced-motion: reduce)');
    query.addEventListener(
        'change', function(event) { Module.qelReducedMotionChanged(event.matches); });
    return query.matches;
});

EMSCRIPTEN_BINDINGS(qel_motion)
{
    emscripten::function("qelReducedMotionChanged", &platform::reducedMotionChanged);
}

namespace platform {

void Motion::followDesktop()
{
    reducedMotionListener() = [this](bool reduce) { setDesktopWanted(!reduce); };
    m_desktopWanted = !watchReducedMotion();
}

} // namespace platform
