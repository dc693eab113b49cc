#include "widgets/fixedwindow.h"

#include "platform/windowstate.h"
#include "widgets/accessibility.h"
#include "widgets/fonts.h"

#include <QGuiApplication>
#include <QIcon>
#include <QScreen>
#include <QStyle>

namespace widgets {

namespace {

// Qt would present a plain widget as a mere pane.
QAccessibleInterface *windowInterface(QObject *object)
{
    auto *window = static_cast<QWidget *>(object);
    const bool dialog = window->windowType() == Qt::Tool || window->windowType() == Qt::Dialog;
    return new WidgetInterface(window, dialog ? QAccessible::Dialog : QAccessible::Window);
}

} // namespace

FixedWindow::FixedWindow(const QString &title, const QSize &clientSize, QWidget *parent, Qt::WindowFlags flags)
    : QWidget(parent, flags)
{
    registerAccessibleInterface(staticMetaObject, windowInterface);
    setWindowTitle(title);
    // The blanks that place the title in the title bar mean nothing read aloud.
    setAccessibleName(title.simplified());
    setFont(dialogFont());
    QPalette buttonFace = palette();
    buttonFace.setColor(QPalette::Window, buttonFace.color(QPalette::Button));
    setPalette(buttonFace);
    setWindowIcon(programIcon());
    setFixedSize(clientSize);
    platform::keepUnmaximized(this);
}

QIcon FixedWindow::programIcon()
{
    // The sizes of the Windows icon file up to 64 (title bar, task bar and Alt+Tab at 100 % to 200 %),
    // as PNG: Qt reads those without loading a plugin. One icon for every window: Qt caches the
    // pictures it hands to an X11 title bar under the icon's own key, so an icon made afresh for
    // each About window left its copies in that cache until the cache was full.
    static QIcon icon;
    if (icon.isNull()) {
        for (const int size : {16, 20, 24, 32, 40, 48, 64})
            icon.addFile(QStringLiteral(":/icon/eye-%1.png").arg(size), QSize(size, size));
    }
    return icon;
}

void FixedWindow::fitScreen()
{
    arrange(room());
    centerOnScreen();
}

QSize FixedWindow::room() const
{
    QScreen *screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return size();
    // Before the window is first shown its frame is unknown: room for a title bar is kept then.
    QSize frame = frameGeometry().size() - size();
    if (!isVisible())
        frame = frame.expandedTo(QSize(8, 40));
    return screen->availableGeometry().size() - frame;
}

void FixedWindow::arrange(const QSize &) { }

void FixedWindow::centerOnScreen()
{
    QScreen *screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, size(), screen->availableGeometry()));
}

} // namespace widgets
