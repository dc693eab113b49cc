#include "app/console.h"
#include "app/displaycheck.h"
#include "app/unknownplatform.h"

#include <QGuiApplication>

#include <cstdlib>
#include <qt_windows.h>

namespace startup {

namespace {

QtMessageHandler qtMessageHandler = nullptr;
bool watching = false;

// Windows always has a display, but -platform or QT_QPA_PLATFORM may name a platform that Qt has no
// plugin for. Qt would say so in English and end with an abort; the user gets the same Russian
// message and exit status 1 as on Linux instead: in the console that started the program, or in a
// message box when none did.
void startupMessageHandler(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type == QtFatalMsg && QGuiApplication::platformName().isEmpty()) {
        const QString text = unknownPlatformMessage(message + QLatin1Char('\n'));
        if (!text.isEmpty()) {
            const HANDLE error = GetStdHandle(STD_ERROR_HANDLE);
            if ((error && error != INVALID_HANDLE_VALUE) || AttachConsole(ATTACH_PARENT_PROCESS)
                || GetLastError() == ERROR_ACCESS_DENIED) {
                writeToConsole(stderr, QStringLiteral("qel-predictions: ") + text);
            } else {
                const QString sentence = text.left(1).toUpper() + text.mid(1).trimmed();
                MessageBoxW(nullptr, reinterpret_cast<const wchar_t *>(sentence.utf16()), L"QEL Предсказания",
                            MB_OK | MB_ICONERROR);
            }
            // Qt is half set up: leave without running its clean-up.
            std::_Exit(1);
        }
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
}

} // namespace startup
