#pragma once

#include <QString>

namespace startup {

// What to tell a user whose -platform or QT_QPA_PLATFORM names no platform that Qt has a plugin
// for, in Russian with the names Qt has to offer; empty when Qt's verdict (what it said before
// giving up) is about something else, such as a plugin that was found but could not start.
QString unknownPlatformMessage(const QString &verdict);

} // namespace startup
