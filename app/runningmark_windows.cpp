#include "app/runningmark.h"

#include <QString>

#include <string>
#include <windows.h>

namespace startup {

void markRunning()
{
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, path.data(), DWORD(path.size()));
        if (length == 0)
            return;
        if (length < path.size()) {
            path.resize(length);
            break;
        }
        path.resize(path.size() * 2);
    }
    path.erase(path.find_last_of(L'\\'));
    const QString name = runningMarkName(QString::fromStdWString(path));
    // Held until the program ends, when Windows closes it; a copy that cannot leave its mark
    // still runs.
    CreateMutexW(nullptr, FALSE, reinterpret_cast<const wchar_t *>(name.utf16()));
}

} // namespace startup
