#pragma once

#include <QByteArray>
#include <QStringList>

class QWidget;

// What keeps the program usable on every desktop: the platform it asks Qt for, its own font and
// Qt's texts in Russian, and windows that stay reachable, unmaximized and on their screen.
namespace platform {

// The platform list to ask Qt for, or nothing to leave the choice to Qt. In a Wayland session that
// also runs an X server, X11 comes first: there a window keeps its place, its size and the title
// bar the system draws. Wayland stays the fallback. A choice of the user's (-platform or
// QT_QPA_PLATFORM) always wins.
QByteArray preferredPlatform(const QStringList &arguments);

// Adds "-platform <preferredPlatform()>" to the arguments QApplication will read, when there is a preference.
void applyPreferredPlatform(int &argc, char **&argv);

// Once the application object exists: the bundled font as the application font and Qt's own
// texts (context menus, standard buttons) in Russian, whatever the user's locale.
void setUpApplication();

// Qt's Russian translations; false when the system has none.
bool installRussianTranslations();

// A window of fixed size goes back to normal when it is maximized or made full screen, and on Wayland
// takes the compositor's size meanwhile, as the compositor requires.
void keepUnmaximized(QWidget *window);

// Shows the window, out of the minimized state and in front of the others, with the focus.
void bringBack(QWidget *window);

// Moves the window, frame included, left and up as far as needed to lie whole on its screen.
void keepOnScreen(QWidget *window);

// Asks the window manager to give the window no task-bar entry of its own.
void keepOffTaskBar(QWidget *window);

} // namespace platform
