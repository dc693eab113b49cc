#include "app/hostpage.h"
#include "widgets/fixedwindow.h"
#include "widgets/pagemirror.h"

#include <QApplication>
#include <QScreen>

#include <emscripten.h>

// The page cannot tell a program that ended from one that waits: the main window's close box ends
// it, and the page then says so and offers to start it again.
EM_JS(void, qelProgramEnded, (), { window.dispatchEvent(new CustomEvent("qel-ended")); });

namespace startup {

void connectHostPage()
{
    widgets::PageMirror::install();
    QObject::connect(qApp, &QGuiApplication::lastWindowClosed, qApp, [] { qelProgramEnded(); });
    // The page's screen takes its size from the browser only after the windows are made, and
    // changes it whenever the browser window is resized or a phone turned: the windows are laid out
    // and centred on it again.
    if (QScreen *screen = QGuiApplication::primaryScreen()) {
        QObject::connect(screen, &QScreen::availableGeometryChanged, qApp, [] {
            const QWidgetList windows = QApplication::topLevelWidgets();
            for (QWidget *window : windows) {
                if (auto *fixed = qobject_cast<widgets::FixedWindow *>(window))
                    fixed->fitScreen();
            }
        });
    }
}

} // namespace startup
