#include "app/hostpage.h"
#include "widgets/pagemirror.h"

#include <QApplication>

#include <emscripten.h>

// The page cannot tell a program that ended from one that waits: the main window's close box ends
// it, and the page then says so and offers to start it again.
EM_JS(void, qelProgramEnded, (), { window.dispatchEvent(new CustomEvent("qel-ended")); });

namespace startup {

void connectHostPage()
{
    widgets::PageMirror::install();
    QObject::connect(qApp, &QGuiApplication::lastWindowClosed, qApp, [] { qelProgramEnded(); });
}

} // namespace startup
