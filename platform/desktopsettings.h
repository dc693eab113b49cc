#pragma once

// The GTK and KDE settings files that a desktop without the settings portal keeps its preferences in.
namespace platform::desktopsettings {

// What the files say of animations; true where they say nothing. Only regular files of a size a
// desktop writes are read, without blocking: anything else in their place says nothing.
bool animationsWanted();

} // namespace platform::desktopsettings
