/*
 * Prefers X11 to Wayland when the environment names both and the user has not chosen.
 */
#include "app/platformchoice.h"

namespace startup {

QByteArray preferredPlatform(const QStringList &arguments)
{
    if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        return {};
    for (const QString &argument : arguments) {
        if (argument == QLatin1String("-platform") || argument == QLatin1String("--platform"))
            return {};
    }
    if (qEnvironmentVariableIsEmpty("DISPLAY") || qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        return {};
    // Qt tries the entries in order, so wayland is used only when xcb fails.
    return QByteArrayLiteral("xcb;wayland");
}

} // namespace startup
