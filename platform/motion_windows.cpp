#include "platform/motion.h"

#include <qt_windows.h>

namespace platform {

namespace {

bool clientAreaAnimation()
{
    BOOL enabled = TRUE;
    if (!SystemParametersInfoW(SPI_GETCLIENTAREAANIMATION, 0, &enabled, 0))
        return true;
    return enabled != FALSE;
}

} // namespace

void Motion::followDesktop()
{
    m_desktopWanted = clientAreaAnimation();

    // Windows tells every top-level window of a changed setting with WM_SETTINGCHANGE. The program's
    // own windows may not exist yet, or not be native ones (Qt's offscreen platform), so a hidden
    // window of this object's listens; message-only windows get no such broadcast.
    static const wchar_t className[] = L"QelPredictionsSettingsListener";
    WNDCLASSW windowClass {};
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = className;
    windowClass.lpfnWndProc = [](HWND window, UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT {
        if (message == WM_SETTINGCHANGE) {
            if (auto *motion = reinterpret_cast<Motion *>(GetWindowLongPtrW(window, GWLP_USERDATA)))
                motion->setDesktopWanted(clientAreaAnimation());
        }
        return DefWindowProcW(window, message, wParam, lParam);
    };
    RegisterClassW(&windowClass);
    HWND listener = CreateWindowExW(WS_EX_TOOLWINDOW, className, L"", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr,
                                    windowClass.hInstance, nullptr);
    if (listener)
        SetWindowLongPtrW(listener, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
}

} // namespace platform
