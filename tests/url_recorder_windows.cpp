// Stands in for the browser and the mail program on Windows: registered for http, https and mailto
// as  "url_recorder.exe" "LOG" "%1",  it appends what the shell handed it to LOG, one line a start:
// how many arguments followed LOG, a tab, then the first of them, in UTF-8.
// clang-format off
#include <windows.h>
#include <shellapi.h>
// clang-format on

#include <string>

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int)
{
    int count = 0;
    wchar_t **arguments = CommandLineToArgvW(GetCommandLineW(), &count);
    if (!arguments || count < 2)
        return 2;
    std::wstring line = std::to_wstring(count - 2) + L"\t" + (count > 2 ? arguments[2] : L"") + L"\n";
    const int size = WideCharToMultiByte(CP_UTF8, 0, line.c_str(), int(line.size()), nullptr, 0, nullptr, nullptr);
    std::string bytes(size, '\0');
    WideCharToMultiByte(CP_UTF8, 0, line.c_str(), int(line.size()), bytes.data(), size, nullptr, nullptr);
    HANDLE log = CreateFileW(arguments[1], FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS,
                             FILE_ATTRIBUTE_NORMAL, nullptr);
    if (log == INVALID_HANDLE_VALUE)
        return 1;
    DWORD written = 0;
    WriteFile(log, bytes.data(), DWORD(bytes.size()), &written, nullptr);
    CloseHandle(log);
    LocalFree(arguments);
    return 0;
}
