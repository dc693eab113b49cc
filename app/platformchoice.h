#pragma once

#include <QByteArray>
#include <QStringList>

// Which of Qt's platforms to ask for, before the application object reads the command line.
namespace startup {

// The platform list to ask Qt for, or nothing to leave the choice to Qt. In a Wayland session that
// also runs an X server, X11 comes first: there a window keeps its place, its size and the title
// bar the system draws. Wayland stays the fallback. A choice of the user's (-platform or
// QT_QPA_PLATFORM) always wins.
QByteArray preferredPlatform(const QStringList &arguments);

// Adds "-platform <preferredPlatform()>" to the arguments QApplication will read, when there is a preference.
void applyPreferredPlatform(int &argc, char **&argv);

} // namespace startup
