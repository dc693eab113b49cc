#include "app/displaycheck.h"

#include <QGuiApplication>
#include <QList>

#include <cstdio>
#include <cstdlib>

namespace startup {

namespace {

void reportNoSession(const char *why)
{
    std::fprintf(stderr,
                 "qel-predictions: no graphical session found (%s).\n"
                 "Start it from a desktop session.\n",
                 why);
}

QtMessageHandler qtMessageHandler = nullptr;
bool watching = false;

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

// Probing the display ourselves would repeat each plugin's rules (X over TCP, abstract sockets,
// Wayland paths, authorisation), so Qt's own verdict is taken instead: a fatal message while
// QApplication is being built and before any platform has been set up means no display answered.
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

DisplayCheck::DisplayCheck()
{
    qtMessageHandler = qInstallMessageHandler(startupMessageHandler);
    watching = true;
}

DisplayCheck::~DisplayCheck()
{
    passed();
}

void DisplayCheck::passed()
{
    if (!watching)
        return;
    watching = false;
    qInstallMessageHandler(qtMessageHandler);
    passOnHeldMessages();
}

} // namespace startup
