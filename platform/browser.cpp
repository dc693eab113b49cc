/*
 * Sends an address to the replacement opener while one is set, otherwise to the system.
 */
#include "platform/browser.h"

#include "platform/browser_p.h"

#include <QUrl>

namespace platform {

namespace {
std::function<bool(const QUrl &)> &opener()
{
    // Built on the first call, so static initialization order cannot matter.
    static std::function<bool(const QUrl &)> instance;
    return instance;
}
} // namespace

bool openUrl(const QUrl &url)
{
    if (opener())
        return opener()(url);
    return openWithSystem(url);
}

void setUrlOpener(std::function<bool(const QUrl &)> replacement)
{
    opener() = std::move(replacement);
}

} // namespace platform
