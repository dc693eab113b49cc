#include "app/console.h"

#include <qt_windows.h>

namespace startup {

namespace {

// A GUI program gets no console of its own: started from a console, it writes to its parent's.
HANDLE consoleHandle(DWORD which)
{
    HANDLE handle = GetStdHandle(which);
    if (handle != nullptr && handle != INVALID_HANDLE_VALUE)
        return handle;
    if (!AttachConsole(ATTACH_PARENT_PROCESS) && GetLastError() != ERROR_ACCESS_DENIED)
        return nullptr; // no console anywhere: nobody to tell
    handle = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                         OPEN_EXISTING, 0, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return nullptr;
    SetStdHandle(which, handle);
    return handle;
}

} // namespace

void writeToConsole(std::FILE *stream, const QString &text)
{
    const HANDLE handle = consoleHandle(stream == stderr ? STD_ERROR_HANDLE : STD_OUTPUT_HANDLE);
    if (!handle)
        return;
    // A console shows UTF-16 whatever its code page; a pipe or a file gets UTF-8.
    DWORD mode = 0;
    if (GetConsoleMode(handle, &mode)) {
        const QString lines = QString(text).replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
        DWORD written = 0;
        WriteConsoleW(handle, reinterpret_cast<const wchar_t *>(lines.utf16()), DWORD(lines.size()), &written, nullptr);
        return;
    }
    const QByteArray bytes = text.toUtf8();
    DWORD written = 0;
    WriteFile(handle, bytes.constData(), DWORD(bytes.size()), &written, nullptr);
}

} // namespace startup
