#include "platform/taskbar.h"

namespace platform {

// A tool window has no task-bar entry on Windows and macOS to begin with.
void keepOffTaskBar(QWidget *) { }

} // namespace platform
