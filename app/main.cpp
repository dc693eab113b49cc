#include "common/programinfo.h"
#include "platform/commandline.h"
#include "platform/desktop.h"
#include "prediction/predictionwindow.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>

#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
namespace {

void reportNoSession(const char *why)
{
    std::fprintf(stderr,
                 "qel-predictions: no graphical session found (%s).\n"
                 "Start it from a desktop session.\n",
                 why);
}

QtMessageHandler qtMessageHandler = nullptr;

// What the platform plugins say while Qt looks for a display: noise when none answers, worth
// passing on when one does.
struct HeldMessage
{
    QtMsgType type;
    QByteArray category;
    QString text;
};
QList<HeldMessage> heldMessages;

void passOnHeldMessages()
{
    for (const HeldMessage &held : std::as_const(heldMessages))
        qtMessageHandler(held.type, QMessageLogContext(nullptr, 0, nullptr, held.category.constData()), held.text);
    heldMessages.clear();
}

// Qt ends the process with qFatal(), an abort, when no platform plugin reaches a display. Probing the
// display ourselves would repeat each plugin's rules (X over TCP, abstract sockets, Wayland paths,
// authorisation), so Qt's own verdict is taken instead: a fatal message while QApplication is being
// built and before any platform has been set up means no display answered.
void startupMessageHandler(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type == QtFatalMsg && QGuiApplication::platformName().isEmpty()) {
        const bool named = !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
        reportNoSession(named ? "the display named by DISPLAY or WAYLAND_DISPLAY does not answer"
                              : "neither DISPLAY nor WAYLAND_DISPLAY is set");
        // Qt is half set up: leave without running its clean-up.
        std::_Exit(1);
    }
    if (QGuiApplication::platformName().isEmpty() && context.category
        && qstrncmp(context.category, "qt.qpa.", 7) == 0) {
        heldMessages.append({type, context.category, message});
        return;
    }
    qtMessageHandler(type, context, message);
}

} // namespace
#endif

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
    qtMessageHandler = qInstallMessageHandler(startupMessageHandler);
#endif
    QApplication app(argc, argv);
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    qInstallMessageHandler(qtMessageHandler);
    passOnHeldMessages();
#endif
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
