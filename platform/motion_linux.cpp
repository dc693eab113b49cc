#include "platform/desktopsettings.h"
#include "platform/motion.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QFileInfo>

namespace platform {

namespace {

const QString portalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString portalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString portalSettings = QStringLiteral("org.freedesktop.portal.Settings");
const QString gnomeInterface = QStringLiteral("org.gnome.desktop.interface");
const QString gnomeAnimations = QStringLiteral("enable-animations");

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

} // namespace

void Motion::followDesktop()
{
    m_desktopWanted = desktopsettings::animationsWanted();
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
}

} // namespace platform

#include "motion_linux.moc"
