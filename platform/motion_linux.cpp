/*
 * Takes a first answer from the settings files, then lets the settings portal correct it over the
 * session bus. The reply to Read and each later SettingChanged signal pass through settingsportal,
 * which drops what is no usable answer, and end in setDesktopWanted(). Without a bus the files'
 * answer stands.
 */
#include "platform/desktopsettings.h"
#include "platform/motion.h"
#include "platform/settingsportal.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusVariant>
#include <QFileInfo>

namespace platform {

namespace {

// Without an address, the D-Bus library would start a bus of its own to ask.
bool sessionBusAvailable()
{
    if (!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
        return true;
    // A bus socket in the runtime folder counts too when the variable is unset or empty.
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    return !runtime.isEmpty() && QFileInfo::exists(runtime + QStringLiteral("/bus"));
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
        if (const std::optional<bool> wanted = settingsportal::animationsChanged(group, key, value))
            emit animationsChanged(*wanted);
    }
};

} // namespace

void Motion::followDesktop()
{
    // Set directly: this runs inside the constructor, before anything can be connected to
    // wantedChanged.
    m_desktopWanted = desktopsettings::animationsWanted();
    // Asked without waiting: the portal may take a while to start, and the windows must not.
    if (!sessionBusAvailable())
        return;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return;
    // Subscribed before Read is sent, so that a change made in between is not missed.
    auto *listener = new PortalListener(this);
    connect(listener, &PortalListener::animationsChanged, this, &Motion::setDesktopWanted);
    bus.connect(settingsportal::service, settingsportal::path, settingsportal::interface,
                QStringLiteral("SettingChanged"), listener, SLOT(settingChanged(QString, QString, QDBusVariant)));
    QDBusMessage read = QDBusMessage::createMethodCall(settingsportal::service, settingsportal::path,
                                                       settingsportal::interface, QStringLiteral("Read"));
    read << settingsportal::group << settingsportal::key;
    // After 2000 ms without a reply the call finishes as an error, and the answer held so far
    // stays.
    auto *watcher = new QDBusPendingCallWatcher(bus.asyncCall(read, 2000), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher *call) {
        if (const std::optional<bool> wanted = settingsportal::animationsWanted(call->reply()))
            setDesktopWanted(*wanted);
        // Deleted later because the watcher is still emitting finished here.
        call->deleteLater();
    });
}

} // namespace platform

#include "motion_linux.moc"
