/*
 * Names the portal's animation setting and turns its two kinds of message, a Read reply and a
 * change signal, into a yes, a no or nothing. Both go through boolean(), so they are judged alike.
 */
#include "platform/settingsportal.h"

#include <QDBusPendingCall>
#include <QDBusPendingReply>
#include <QVariant>

namespace platform::settingsportal {

const QString service = QStringLiteral("org.freedesktop.portal.Desktop");
const QString path = QStringLiteral("/org/freedesktop/portal/desktop");
const QString interface = QStringLiteral("org.freedesktop.portal.Settings");
const QString group = QStringLiteral("org.gnome.desktop.interface");
const QString key = QStringLiteral("enable-animations");

namespace {

// Unwraps until no variant is left, so one layer or several give the same result. The type must be
// exactly Bool: a number 0 or a text "false" gives nothing instead of being converted.
std::optional<bool> boolean(QVariant value)
{
    // The portal's Read wraps the value in one variant more than its signature says.
    while (value.canConvert<QDBusVariant>() && value.userType() == qMetaTypeId<QDBusVariant>())
        value = value.value<QDBusVariant>().variant();
    if (value.metaType().id() != QMetaType::Bool)
        return std::nullopt;
    return value.toBool();
}

} // namespace

std::optional<bool> animationsWanted(const QDBusMessage &readReply)
{
    // A reply whose signature is not a single variant also counts as an error here.
    const QDBusPendingReply<QDBusVariant> reply = QDBusPendingCall::fromCompletedCall(readReply);
    if (reply.isError())
        return std::nullopt;
    return boolean(QVariant::fromValue(reply.value()));
}

std::optional<bool> animationsChanged(const QString &changedGroup, const QString &changedKey, const QDBusVariant &value)
{
    if (changedGroup != group || changedKey != key)
        return std::nullopt;
    return boolean(value.variant());
}

} // namespace platform::settingsportal
