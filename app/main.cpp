#include "common/programinfo.h"
#include "platform/commandline.h"
#include "platform/desktop.h"
#include "prediction/predictionwindow.h"

#include <QApplication>

#include <cstdio>

int main(int argc, char *argv[])
{
    // --- Desktop integration, before anything needs a display: --help, --version, wrong arguments,
    // and which of Qt's platforms to ask for.
    if (const std::optional<int> exitStatus = platform::handleCommandLine(argc, argv))
        return *exitStatus;
    platform::applyPreferredPlatform(argc, argv);
    // ---

#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    // Without this, Qt aborts with a message about platform plugins that tells a user little.
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")
        && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        std::fputs("qel-predictions: no graphical session found (neither DISPLAY nor WAYLAND_DISPLAY is set).\n"
                   "Start it from a desktop session.\n",
                   stderr);
        return 1;
    }
#endif
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("qel-predictions"));
    QApplication::setApplicationVersion(program::version);
    // Lets Wayland desktops match the windows to the installed menu entry and its icon.
    QGuiApplication::setDesktopFileName(program::desktopFileName);
    // Desktop integration: the built-in font and Qt's texts in Russian.
    platform::setUpApplication();

    PredictionWindow window;
    window.show();
    return app.exec();
}
