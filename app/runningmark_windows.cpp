#include "app/runningmark.h"

#include <QCoreApplication>
#include <QDir>

#include <windows.h>

namespace startup {

void markRunning()
{
    const QString name = runningMarkName(QDir::toNativeSeparators(QCoreApplication::applicationDirPath()));
    // Held until the program ends, when Windows closes it; a copy that cannot leave its mark
    // still runs.
    CreateMutexW(nullptr, FALSE, reinterpret_cast<const wchar_t *>(name.utf16()));
}

} // namespace startup
