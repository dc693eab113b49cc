#pragma once

#include <QString>
#include <QStringList>

namespace startup {

// What to tell a user whose -platform or QT_QPA_PLATFORM names no platform that Qt has a plugin
// for: in Russian, the names asked for and those Qt has to offer.
QString unknownPlatformMessage(const QStringList &names, const QStringList &offered);

// The same, read from Qt's verdict (what it said before giving up); empty when the verdict is about
// something else, such as a plugin that was found but could not start.
QString unknownPlatformMessage(const QString &verdict);

} // namespace startup
