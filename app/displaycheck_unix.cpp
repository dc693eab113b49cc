#include "app/displaycheck.h"
#include "app/unknownplatform.h"

#include <QGuiApplication>
#include <QList>

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <utility>

namespace startup {

namespace {

void report(const QString &text)
{
    std::fputs(("qel-predictions: " + text).toLocal8Bit().constData(), stderr);
    std::fflush(stderr);
}

// Qt found no plugin for any platform it was asked for: that is the user's to correct. A plugin that
// was found but could not reach its display means no session instead.
bool reportUnknownPlatform(const QString &verdict)
{
    const QString text = unknownPlatformMessage(verdict);
    if (text.isEmpty())
        return false;
    report(text);
    return true;
}

void reportNoSession()
{
    const bool named = !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
    const QString why = named
        ? QCoreApplication::translate("startup", "дисплей из DISPLAY или WAYLAND_DISPLAY не отвечает")
        : QCoreApplication::translate("startup", "не заданы ни DISPLAY, ни WAYLAND_DISPLAY");
    report(QCoreApplication::translate("startup",
                                       "не найден графический сеанс (%1).\n"
                                       "Запустите программу из сеанса рабочего стола.\n")
               .arg(why));
}

QtMessageHandler qtMessageHandler = nullptr;
bool watching = false;

// What is said while Qt looks for a display, mostly by the platform plugins: noise when none
// answers, worth passing on when one does.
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
        QString verdict;
        for (const HeldMessage &held : std::as_const(heldMessages))
            verdict += held.text + QLatin1Char('\n');
        if (!reportUnknownPlatform(verdict + message + QLatin1Char('\n')))
            reportNoSession();
        // Qt is half set up: leave without running its clean-up.
        std::_Exit(1);
    }
    // The plugins' own words come under Qt's categories and the default one alike ("Failed to create
    // wl_display"): all of it waits for the verdict.
    if (QGuiApplication::platformName().isEmpty()) {
        heldMessages.append({type, context.category ? QByteArray(context.category) : QByteArray("default"), message});
        return;
    }
    qtMessageHandler(type, context, message);
}

// Qt ends the program itself when its display goes away under it (the X server or the Wayland
// compositor gone), after a line of its own in English: that line is said in Russian instead.
void runningMessageHandler(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type == QtWarningMsg
        && (message.startsWith(QLatin1String("The X11 connection broke"))
            || message.startsWith(QLatin1String("The Wayland connection broke")))) {
        // Qt's Wayland platform may say it from two threads at once, and ends the program right
        // after: the line is said once, and whoever comes second waits until it has been said.
        static std::mutex saying;
        static bool said = false;
        const std::lock_guard<std::mutex> lock(saying);
        if (!std::exchange(said, true)) {
            report(QCoreApplication::translate("startup",
                                               "графический сеанс закрылся или перестал отвечать, "
                                               "программа завершается.\n"));
        }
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
    qInstallMessageHandler(qtMessageHandler);
}

void DisplayCheck::passed()
{
    if (!watching)
        return;
    watching = false;
    qInstallMessageHandler(runningMessageHandler);
    passOnHeldMessages();
}

} // namespace startup
