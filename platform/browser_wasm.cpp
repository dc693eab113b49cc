#include "platform/browser_p.h"

#include <QUrl>

#include <emscripten.h>

EM_JS_DEPS(qel_browser, "$UTF8ToString");

// A new tab or window; the browser answers null when it refuses (a pop-up blocker), which Qt's own
// hand-over never reports. The new page gets no hold on this one.
EM_JS(bool, qelOpenWindow, (const char *url), {
    var opened = window.open(UTF8ToString(url), "_blank");
    if (!opened)
        return false;
    try {
        opened.opener = null;
    } catch (e) { }
    return true;
});

namespace platform {

bool openWithSystem(const QUrl &url)
{
    return qelOpenWindow(url.toEncoded().constData());
}

} // namespace platform
