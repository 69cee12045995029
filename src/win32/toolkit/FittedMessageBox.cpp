#include "FittedMessageBox.h"

#include <algorithm>
#include <utility>

namespace {

// Room kept in the work area's height for the box's title bar, buttons and margins.
constexpr int frameAllowance = 200;
// The width a box's text is measured at: narrower than the system wraps a message box's text
// at, so that the box's text is never taller than measured.
constexpr int narrowestWrap = 150;

// The first `length` characters of `text` in the message font, wrapped at narrowestWrap as the
// system wraps a box's text: how large they are.
SIZE measured(HDC context, const std::wstring& text, std::size_t length)
{
    RECT rect{0, 0, narrowestWrap, 0};
    DrawTextW(context, text.c_str(), static_cast<int>(length), &rect,
              DT_CALCRECT | DT_LEFT | DT_WORDBREAK | DT_EXPANDTABS | DT_NOPREFIX);
    return {rect.right - rect.left, rect.bottom - rect.top};
}

// `text`, or its longest start that fits in `room` followed by an ellipsis.
std::wstring fitted(const std::wstring& text, const RECT& room)
{
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    if (!SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0))
        return text;
    HDC context = GetDC(nullptr);
    HFONT font = CreateFontIndirectW(&metrics.lfMessageFont);
    const HGDIOBJ before = SelectObject(context, font);
    const LONG width = room.right - room.left - frameAllowance;
    const LONG height = room.bottom - room.top - frameAllowance;
    const auto fits = [&](std::size_t length) {
        const SIZE size = measured(context, text, length);
        return size.cx <= width && size.cy <= height;
    };
    std::wstring result = text;
    if (!fits(text.size())) {
        // The longest start that fits, found by halving: `shown` characters do, `tooMany` not.
        // No line is wider than the room, nor any character narrower than a pixel.
        TEXTMETRICW font{};
        GetTextMetricsW(context, &font);
        const auto lines = static_cast<std::size_t>(height / std::max(1L, font.tmHeight) + 1);
        std::size_t shown = 0;
        std::size_t tooMany = std::min(text.size(), lines * static_cast<std::size_t>(width) + 1);
        while (tooMany - shown > 1) {
            const std::size_t middle = shown + (tooMany - shown) / 2;
            (fits(middle) ? shown : tooMany) = middle;
        }
        result = text.substr(0, shown) + L'\u2026';
    }
    SelectObject(context, before);
    DeleteObject(font);
    ReleaseDC(nullptr, context);
    return result;
}

// The work area of the monitor that `window`, or else the cursor, is on.
RECT workArea(HWND window)
{
    POINT cursor{};
    GetCursorPos(&cursor);
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoW(window != nullptr ? MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST)
                                      : MonitorFromPoint(cursor, MONITOR_DEFAULTTONEAREST),
                    &monitor);
    return monitor.rcWork;
}

// The hook that catches the box as it is about to show, laid out, to keep it whole within the
// work area; one per thread, as a box belongs to the thread that shows it.
thread_local HHOOK boxHook = nullptr;

LRESULT CALLBACK placeOnActivation(int code, WPARAM wParam, LPARAM lParam)
{
    if (code == HCBT_ACTIVATE) {
        const auto box = reinterpret_cast<HWND>(wParam);
        const RECT room = workArea(box);
        RECT frame;
        GetWindowRect(box, &frame);
        const LONG width = frame.right - frame.left;
        const LONG height = frame.bottom - frame.top;
        SetWindowPos(box, nullptr,
                     std::clamp(frame.left, room.left, std::max(room.left, room.right - width)),
                     std::clamp(frame.top, room.top, std::max(room.top, room.bottom - height)), 0,
                     0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        UnhookWindowsHookEx(std::exchange(boxHook, nullptr));
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

} // namespace

int fittedMessageBox(HWND owner, const std::wstring& text, const wchar_t* caption, UINT type)
{
    const std::wstring shown = fitted(text, workArea(owner));
    boxHook = SetWindowsHookExW(WH_CBT, placeOnActivation, nullptr, GetCurrentThreadId());
    const int answer = MessageBoxW(owner, shown.c_str(), caption, type);
    if (boxHook != nullptr)
        UnhookWindowsHookEx(std::exchange(boxHook, nullptr));
    return answer;
}
