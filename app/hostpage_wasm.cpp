#include "app/hostpage.h"
#include "widgets/fixedwindow.h"
#include "widgets/pagemirror.h"

#include <QApplication>
#include <QScreen>

#include <emscripten.h>

// The page cannot tell a program that ended from one that waits: the main window's close box ends
// it, and the page then says so and offers to start it again.
EM_JS(void, qelProgramEnded, (), { window.dispatchEvent(new CustomEvent("qel-ended")); });

// clang-format off
// Qt draws the windows' title bars in the page, 18 pixels high with an 18-pixel close box: under a
// finger they grow to 28, and Qt, which measures its frames in the page, places the windows after.
EM_JS(void, qelTitleBarsForFingers, (), {
    var host = document.getElementById("qt-shadow-container");
    if (!host || !host.shadowRoot)
        return;
    var style = document.createElement("style");
    style.textContent = "@media (pointer: coarse) { .title-bar { height: 28px; }"
        + " .title-bar .image-button { width: 28px; height: 28px; } }";
    host.shadowRoot.appendChild(style);
});
// clang-format on

namespace startup {

void connectHostPage()
{
    widgets::PageMirror::install();
    qelTitleBarsForFingers();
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
