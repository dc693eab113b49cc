#pragma once

#include <QByteArray>

#include <optional>

// The GTK and KDE settings files that a desktop without the settings portal keeps its preferences in.
namespace platform::desktopsettings {

// What the files say of animations; true where they say nothing. Only regular files of a size a
// desktop writes are read, without blocking: anything else in their place says nothing.
bool animationsWanted();

// What one file's text says of animations, nothing where it does not name the key. A GTK
// settings.ini (gtk-enable-animations in [Settings]) and a kdeglobals (AnimationDurationFactor in
// [KDE], 0 for none).
std::optional<bool> gtkAnimationsWanted(const QByteArray &settingsIni);
std::optional<bool> kdeAnimationsWanted(const QByteArray &kdeglobals);

} // namespace platform::desktopsettings
