// qel-predictions.com: the program for a console. cmd and PowerShell do not wait for a GUI program,
// so its answers to --help or a wrong option would come after the prompt and its exit status would be
// lost. This console program, found before the .exe beside it when "qel-predictions" is typed, starts
// the .exe with the same arguments on its own standard handles, waits for it and returns its status.
#include <string>
#include <windows.h>

namespace {

// The command line after the program's own name, as the C runtime splits it: a quoted name ends at
// the next quote, an unquoted one at the first blank.
const wchar_t *argumentsOf(const wchar_t *commandLine)
{
    const wchar_t *p = commandLine;
    if (*p == L'"') {
        ++p;
        while (*p && *p != L'"')
            ++p;
        if (*p)
            ++p;
    } else {
        while (*p && *p != L' ' && *p != L'\t')
            ++p;
    }
    return p;
}

void complain(const wchar_t *text)
{
    DWORD written = 0;
    const HANDLE error = GetStdHandle(STD_ERROR_HANDLE);
    if (!WriteConsoleW(error, text, DWORD(wcslen(text)), &written, nullptr))
        WriteFile(error, text, DWORD(wcslen(text) * sizeof(wchar_t)), &written, nullptr);
}

} // namespace

int wmain()
{
    std::wstring program(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, program.data(), DWORD(program.size()));
        if (length == 0)
            return 1;
        if (length < program.size()) {
            program.resize(length);
            break;
        }
        program.resize(program.size() * 2);
    }
    const std::size_t dot = program.find_last_of(L'.');
    program.replace(dot, std::wstring::npos, L".exe");

    std::wstring commandLine = L"\"" + program + L"\"" + argumentsOf(GetCommandLineW());

    // Double-clicked, the starter is alone in a console window of its own that nobody reads: the
    // window goes at once and the program starts as from its shortcut, with no console behind it.
    DWORD attached[2];
    const bool ownConsole = GetConsoleProcessList(attached, 2) == 1;
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    if (ownConsole) {
        FreeConsole();
    } else {
        startup.dwFlags = STARTF_USESTDHANDLES;
        startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
        startup.hStdOutput = GetStdHandle(STD_OUTPUT_HANDLE);
        startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    }
    PROCESS_INFORMATION process = {};
    if (!CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, !ownConsole, 0, nullptr, nullptr,
                        &startup, &process)) {
        if (ownConsole) {
            MessageBoxW(nullptr, L"Не удаётся запустить qel-predictions.exe.", L"QEL Предсказания",
                        MB_OK | MB_ICONERROR);
        } else {
            complain(L"qel-predictions: не удаётся запустить qel-predictions.exe.\r\n");
        }
        return 1;
    }
    CloseHandle(process.hThread);
    if (ownConsole) {
        CloseHandle(process.hProcess);
        return 0;
    }
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD status = 1;
    GetExitCodeProcess(process.hProcess, &status);
    CloseHandle(process.hProcess);
    return int(status);
}
