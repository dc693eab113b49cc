#include "platform/windowstate.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <algorithm>

namespace platform {

namespace {

bool onWayland()
{
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

constexpr Qt::WindowStates bigStates = Qt::WindowMaximized | Qt::WindowFullScreen;

// Set while a Wayland window is minimized: the protocol never tells the program when it comes back,
// nor lets the program bring it back, so Help maps it afresh.
const char minimizedProperty[] = "qelMinimized";

// A window of fixed size does not stay maximized or full screen, whoever asks for it: a title bar Qt
// draws, a window manager's key, a compositor. It asks to be normal again at once. On Wayland the
// compositor that has sent a maximized or full-screen size also expects the window to take it, and
// ends the connection when it does not: there the window lets go of its fixed size until that size
// has come, and only then asks to be normal.
class Unmaximizer : public QObject
{
public:
    explicit Unmaximizer(QWidget *window) : QObject(window), m_window(window), m_wayland(onWayland())
    {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Show && !m_handle && m_window->windowHandle()) {
            m_handle = m_window->windowHandle();
            connect(m_handle, &QWindow::windowStateChanged, this, &Unmaximizer::stateChanged);
            // A platform that shows every window full screen (the browser's) has set the state
            // before the first showing.
            if (m_handle->windowStates() & bigStates)
                stateChanged(m_handle->windowState());
        } else if (event->type() == QEvent::Resize && m_fixed.isValid()) {
            if (m_handle->windowStates() & bigStates) {
                if (m_window->size() != m_fixed)
                    QMetaObject::invokeMethod(this, &Unmaximizer::backToNormal, Qt::QueuedConnection);
            } else {
                refix();
            }
        }
        return false;
    }

private:
    void stateChanged(Qt::WindowState state)
    {
        if (state == Qt::WindowMinimized)
            m_window->setProperty(minimizedProperty, true);
        if (state != Qt::WindowMaximized && state != Qt::WindowFullScreen) {
            // The normal size may have come before the normal state; then no resize follows it.
            if (m_fixed.isValid() && m_window->size() == m_fixed)
                refix();
            return;
        }
        if (!m_wayland) {
            QMetaObject::invokeMethod(this, &Unmaximizer::backToNormal, Qt::QueuedConnection);
        } else if (!m_fixed.isValid()) {
            m_fixed = m_window->minimumSize();
            m_window->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
            // The compositor's size may have come before its state; then no resize follows it.
            if (m_window->size() != m_fixed)
                QMetaObject::invokeMethod(this, &Unmaximizer::backToNormal, Qt::QueuedConnection);
        }
    }

    void backToNormal()
    {
        if (m_handle && (m_handle->windowStates() & bigStates))
            m_handle->setWindowStates(m_handle->windowStates() & ~bigStates);
    }

    void refix()
    {
        // Back in the normal state the window may come with any size: Qt 6.11 restores the frame,
        // not the client area, to the size the window had before.
        m_window->setMaximumSize(m_fixed);
        m_window->resize(m_fixed);
        m_fixed = QSize();
    }

    QWidget *m_window;
    const bool m_wayland;
    QWindow *m_handle = nullptr;
    QSize m_fixed;
};

} // namespace

void keepUnmaximized(QWidget *window)
{
    new Unmaximizer(window);
}

void bringBack(QWidget *window)
{
    if (onWayland() && window->property(minimizedProperty).toBool()) {
        window->setProperty(minimizedProperty, false);
        window->hide();
    } else {
        // Showing and raising leave an iconified window iconic; leaving the state maps it again.
        window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    }
    window->show();
    window->raise();
    window->activateWindow();
}

void keepOnScreen(QWidget *window)
{
    const QScreen *screen = window->screen();
    if (!screen || onWayland())
        return;
    const QRect available = screen->availableGeometry();
    const QRect frame = window->frameGeometry();
    const QRect client = window->geometry();
    // The frame as it is once the window system has applied the window's new size.
    const QRect target(frame.topLeft(),
                       window->size() + QSize(frame.width() - client.width(), frame.height() - client.height()));
    QPoint topLeft = target.topLeft();
    if (target.right() > available.right())
        topLeft.setX(std::max(available.left(), available.right() + 1 - target.width()));
    if (target.bottom() > available.bottom())
        topLeft.setY(std::max(available.top(), available.bottom() + 1 - target.height()));
    if (topLeft != target.topLeft())
        window->move(topLeft);
}

} // namespace platform
