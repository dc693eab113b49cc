#include "platform/motion.h"

#include <QSettings>
#include <QStandardPaths>

#if defined(Q_OS_WIN)
#include <qt_windows.h>
#elif defined(Q_OS_MACOS)
#include <CoreFoundation/CoreFoundation.h>
#elif defined(Q_OS_UNIX)
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QFileInfo>
#endif

namespace platform {

namespace {

#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
const QString portalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString portalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString portalSettings = QStringLiteral("org.freedesktop.portal.Settings");
const QString gnomeInterface = QStringLiteral("org.gnome.desktop.interface");
const QString gnomeAnimations = QStringLiteral("enable-animations");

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

bool settingsFilesWantMotion()
{
    for (const char *gtk : {"gtk-4.0/settings.ini", "gtk-3.0/settings.ini"}) {
        const auto value = configValue(QLatin1String(gtk), QStringLiteral("Settings/gtk-enable-animations"));
        if (value)
            return !isOff(*value);
    }
    const auto factor = configValue(QStringLiteral("kdeglobals"), QStringLiteral("KDE/AnimationDurationFactor"));
    return !(factor && factor->toDouble() == 0.0 && !factor->isEmpty());
}

// Without an address, the D-Bus library would start a bus of its own to ask.
bool sessionBusAvailable()
{
    if (!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
        return true;
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    return !runtime.isEmpty() && QFileInfo::exists(runtime + QStringLiteral("/bus"));
}

QVariant unwrap(QVariant value)
{
    // The portal's Read wraps the value in one variant more than its signature says.
    while (value.canConvert<QDBusVariant>() && value.userType() == qMetaTypeId<QDBusVariant>())
        value = value.value<QDBusVariant>().variant();
    return value;
}

// Follows the setting while the program runs.
class PortalListener : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

signals:
    void animationsChanged(bool wanted);

public slots:
    void settingChanged(const QString &group, const QString &key, const QDBusVariant &value)
    {
        const QVariant unwrapped = unwrap(value.variant());
        if (group == gnomeInterface && key == gnomeAnimations && unwrapped.metaType().id() == QMetaType::Bool)
            emit animationsChanged(unwrapped.toBool());
    }
};
#endif

bool fromSystem()
{
#if defined(Q_OS_WIN)
    BOOL enabled = TRUE;
    if (SystemParametersInfoW(SPI_GETCLIENTAREAANIMATION, 0, &enabled, 0))
        return enabled != FALSE;
    return true;
#elif defined(Q_OS_MACOS)
    Boolean valid = false;
    const Boolean reduce
        = CFPreferencesGetAppBooleanValue(CFSTR("reduceMotion"), CFSTR("com.apple.universalaccess"), &valid);
    return !(valid && reduce);
#else
    return Motion::wantedBySettingsFiles();
#endif
}

} // namespace

Motion::Motion() : m_desktopWanted(fromSystem())
{
    askPortal();
}

bool Motion::wantedBySettingsFiles()
{
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    return settingsFilesWantMotion();
#else
    return true;
#endif
}

Motion *Motion::instance()
{
    static Motion *motion = new Motion;
    return motion;
}

bool Motion::wanted() const
{
    return m_testWanted.value_or(m_desktopWanted);
}

void Motion::setWantedForTesting(std::optional<bool> wanted)
{
    Motion *motion = instance();
    const bool before = motion->wanted();
    motion->m_testWanted = wanted;
    if (motion->wanted() != before)
        emit motion->wantedChanged(motion->wanted());
}

void Motion::setDesktopWanted(bool wanted)
{
    const bool before = this->wanted();
    m_desktopWanted = wanted;
    if (this->wanted() != before)
        emit wantedChanged(this->wanted());
}

void Motion::askPortal()
{
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    // Asked without waiting: the portal may take a while to start, and the windows must not.
    if (!sessionBusAvailable())
        return;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return;
    auto *listener = new PortalListener(this);
    connect(listener, &PortalListener::animationsChanged, this, &Motion::setDesktopWanted);
    bus.connect(portalService, portalPath, portalSettings, QStringLiteral("SettingChanged"), listener,
                SLOT(settingChanged(QString, QString, QDBusVariant)));
    QDBusMessage read
        = QDBusMessage::createMethodCall(portalService, portalPath, portalSettings, QStringLiteral("Read"));
    read << gnomeInterface << gnomeAnimations;
    auto *watcher = new QDBusPendingCallWatcher(bus.asyncCall(read, 2000), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher *call) {
        const QDBusPendingReply<QDBusVariant> reply = *call;
        if (!reply.isError()) {
            const QVariant value = unwrap(QVariant::fromValue(reply.value()));
            if (value.metaType().id() == QMetaType::Bool)
                setDesktopWanted(value.toBool());
        }
        call->deleteLater();
    });
#endif
}

} // namespace platform

#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
#include "motion.moc"
#endif
