#include "platform/browser_p.h"

#include <QDesktopServices>
#include <QUrl>

namespace platform {

// Starts the desktop's handler (xdg-open, the shell, open) with the address as one argument, never
// through a command line of ours.
bool openWithSystem(const QUrl &url)
{
    return QDesktopServices::openUrl(url);
}

} // namespace platform
