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

    // Lays the window out for its screen and centres it there: as it opens, and in the page again
    // whenever the browser window is resized or the phone turned.
    void fitScreen();

protected:
    // The room the window's screen leaves its client area.
    QSize room() const;

    // Places the controls for a screen that leaves the client area this much room. The layout it
    // was built with stays unless a window says otherwise.
    virtual void arrange(const QSize &room);

private:
    void centerOnScreen();
};

} // namespace widgets
