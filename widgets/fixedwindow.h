#pragma once

#include <QWidget>

namespace widgets {

// What every window of the program shares: its title, the dialog font, a button-face background,
// the eye icon and a client area of a fixed size that the user cannot change. Screen readers see a
// frame, or a dialog for a tool window.
class FixedWindow : public QWidget
{
    Q_OBJECT

public:
    FixedWindow(const QString &title, const QSize &clientSize, QWidget *parent, Qt::WindowFlags flags);

    // The blue eye both windows show.
    static QIcon programIcon();

    // Where each window opens, and where the page puts it again when its screen changes size.
    void centerOnScreen();
};

} // namespace widgets
