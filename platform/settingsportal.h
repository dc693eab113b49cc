#pragma once

#include <QDBusMessage>
#include <QDBusVariant>
#include <QString>

#include <optional>

// The desktop's settings portal (org.freedesktop.portal.Settings): what its answers say of
// animations. Each answer comes from another process and may hold anything.
namespace platform::settingsportal {

extern const QString service;
extern const QString path;
extern const QString interface;
extern const QString group;
extern const QString key;

// The reply to Read(group, key); nothing where it is an error or no boolean.
std::optional<bool> animationsWanted(const QDBusMessage &readReply);

// A SettingChanged signal's arguments; nothing where it is of another setting or no boolean.
std::optional<bool> animationsChanged(const QString &changedGroup, const QString &changedKey,
                                      const QDBusVariant &value);

} // namespace platform::settingsportal
