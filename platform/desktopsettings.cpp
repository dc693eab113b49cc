#include "platform/desktopsettings.h"

#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

#include <optional>

namespace platform::desktopsettings {

namespace {

// The first of the user's and the system's configuration files that holds the key decides.
std::optional<QString> configValue(const QString &file, const QString &key)
{
    const QStringList folders = QStandardPaths::standardLocations(QStandardPaths::GenericConfigLocation);
    for (const QString &folder : folders) {
        const QString path = folder + QLatin1Char('/') + file;
        if (!QFileInfo::exists(path))
            continue;
        const QSettings settings(path, QSettings::IniFormat);
        if (settings.contains(key))
            return settings.value(key).toString().trimmed().toLower();
    }
    return std::nullopt;
}

bool isOff(const QString &value)
{
    return value == QLatin1String("false") || value == QLatin1String("0") || value == QLatin1String("no");
}

} // namespace

bool animationsWanted()
{
    for (const char *gtk : {"gtk-4.0/settings.ini", "gtk-3.0/settings.ini"}) {
        const auto value = configValue(QLatin1String(gtk), QStringLiteral("Settings/gtk-enable-animations"));
        if (value)
            return !isOff(*value);
    }
    const auto factor = configValue(QStringLiteral("kdeglobals"), QStringLiteral("KDE/AnimationDurationFactor"));
    return !(factor && factor->toDouble() == 0.0 && !factor->isEmpty());
}

} // namespace platform::desktopsettings
