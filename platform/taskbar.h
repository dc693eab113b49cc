#pragma once

class QWidget;

namespace platform {

// Asks the window manager to give the window no task-bar entry of its own. Before the window is
// shown; where the window system has no such request, it does nothing.
void keepOffTaskBar(QWidget *window);

} // namespace platform
