#include "app/console.h"
#include "app/displaycheck.h"
#include "app/unknownplatform.h"

#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <qt_windows.h>

#include <cstdlib>
#include <shellapi.h>

namespace startup {

namespace {

// The platforms asked for: "-platform NAME[:options]" on the command line, else QT_QPA_PLATFORM,
// which may list fallbacks separated by ";".
QStringList requestedPlatforms()
{
    QString request = qEnvironmentVariable("QT_QPA_PLATFORM");
    int argc = 0;
    if (wchar_t **argv = CommandLineToArgvW(GetCommandLineW(), &argc)) {
        for (int i = 1; i + 1 < argc; ++i) {
            const QString argument = QString::fromWCharArray(argv[i]);
            if (argument == QLatin1String("-platform") || argument == QLatin1String("--platform"))
                request = QString::fromWCharArray(argv[i + 1]);
        }
        LocalFree(argv);
    }
    QStringList names;
    for (const QString &entry : request.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        names << entry.section(QLatin1Char(':'), 0, 0);
    return names;
}

// The platforms Qt can find a plugin for, by the plugins' file names (qwindows.dll is "windows"):
// beside the program, where the shipped folder has them, in Qt's own folder and in QT_PLUGIN_PATH.
QStringList offeredPlatforms()
{
    wchar_t program[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, program, MAX_PATH);
    QStringList folders {QFileInfo(QString::fromWCharArray(program)).absolutePath(),
                         QLibraryInfo::path(QLibraryInfo::PluginsPath)};
    folders += qEnvironmentVariable("QT_PLUGIN_PATH").split(QLatin1Char(';'), Qt::SkipEmptyParts);
    QStringList offered;
    for (const QString &folder : folders) {
        const QDir platforms(folder + QLatin1String("/platforms"));
        for (const QString &file : platforms.entryList({QStringLiteral("q*.dll")}, QDir::Files)) {
            const QString name = QFileInfo(file).completeBaseName().mid(1);
            if (!offered.contains(name, Qt::CaseInsensitive))
                offered << name;
        }
    }
    return offered;
}

void tell(const QString &text)
{
    const HANDLE error = GetStdHandle(STD_ERROR_HANDLE);
    if ((error && error != INVALID_HANDLE_VALUE) || AttachConsole(ATTACH_PARENT_PROCESS)
        || GetLastError() == ERROR_ACCESS_DENIED) {
        writeToConsole(stderr, QStringLiteral("qel-predictions: ") + text);
        return;
    }
    const QString sentence = text.left(1).toUpper() + text.mid(1).trimmed();
    MessageBoxW(nullptr, reinterpret_cast<const wchar_t *>(sentence.utf16()), L"QEL Предсказания",
                MB_OK | MB_ICONERROR);
}

} // namespace

// Windows always has a display, but -platform or QT_QPA_PLATFORM may name a platform that Qt has no
// plugin for. Qt would show an English message box and end with an abort; the user gets the same
// Russian message and exit status 1 as on Linux instead: in the console that started the program,
// or in a message box when none did. Looked up before Qt looks, since Qt shows its box first.
DisplayCheck::DisplayCheck()
{
    const QStringList requested = requestedPlatforms();
    if (requested.isEmpty())
        return;
    const QStringList offered = offeredPlatforms();
    for (const QString &name : requested) {
        if (offered.contains(name, Qt::CaseInsensitive))
            return;
    }
    tell(unknownPlatformMessage(requested, offered));
    std::exit(1);
}

DisplayCheck::~DisplayCheck() = default;
void DisplayCheck::passed() { }

} // namespace startup
