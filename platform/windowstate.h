#pragma once

class QWidget;

// Windows that stay reachable, unmaximized and on their screen, whatever the window manager or
// compositor does with them.
namespace platform {

// A window of fixed size goes back to normal when it is maximized or made full screen, and on Wayland
// takes the compositor's size meanwhile, as the compositor requires.
void keepUnmaximized(QWidget *window);

// Shows the window, out of the minimized state and in front of the others, with the focus.
void bringBack(QWidget *window);

// Moves the window, frame included, left and up as far as needed to lie whole on its screen.
void keepOnScreen(QWidget *window);

} // namespace platform
