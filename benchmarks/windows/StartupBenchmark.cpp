// Start-up cost of the Windows window against a bare Win32 window of the same size and title
// with one Chinese caption in the form's Song face: the time from the program's entry to its
// window's first painting, and the peak working set at that moment. Each start runs in a child
// process of its own (this program started again with --window=<kind>), timed from inside, so
// the cost of starting a process (under Wine, Wine's own start-up) is left out and no window
// inherits another's caches. The goal is a ratio of at most 1.3 for both figures.
#include "KeySource.h"
#include "PathText.h"
#include "TApplication.h"
#include "Unit1.h"
#include "VirtualKey.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cwchar>
#include <psapi.h>
#include <string>
#include <vector>
#include <windows.h>

namespace {

using Clock = std::chrono::steady_clock;

constexpr double goalRatio = 1.3;
constexpr int startsPerWindow = 11;
constexpr const wchar_t* kinds[] = {L"bare", L"real"};

// Dispatches messages until nothing is left to paint: the window's first frame is on screen.
void paintEverything()
{
    MSG message;
    do {
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        GdiFlush();
    } while (GetQueueStatus(QS_ALLINPUT) != 0);
}

std::size_t peakWorkingSet()
{
    PROCESS_MEMORY_COUNTERS counters{};
    counters.cb = sizeof counters;
    GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters);
    return counters.PeakWorkingSetSize;
}

long long microsecondsSince(Clock::time_point entry)
{
    return std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - entry).count();
}

// What a child reports: when its window and controls existed, when they were painted, and the
// peak working set then.
void report(long long created, long long painted)
{
    std::printf("%lld %lld %zu\n", created, painted, peakWorkingSet());
    std::fflush(stdout);
}
void showBareWindow(Clock::time_point entry)
{
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = DefWindowProcW;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
    wc.lpszClassName = L"BareWindow";
    RegisterClassExW(&wc);
    const DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU;
    RECT frame{0, 0, 586, 368};
    AdjustWindowRectEx(&frame, style, FALSE, 0);
    const int width = frame.right - frame.left;
    const int height = frame.bottom - frame.top;
    const HWND window = CreateWindowExW(0, wc.lpszClassName, L"版本升级器---Tesmarin", style,
                                        (GetSystemMetrics(SM_CXSCREEN) - width) / 2,
                                        (GetSystemMetrics(SM_CYSCREEN) - height) / 2, width, height,
                                        nullptr, nullptr, wc.hInstance, nullptr);
    const HFONT font = CreateFontW(-12, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, GB2312_CHARSET,
                                   OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                                   DEFAULT_PITCH | FF_DONTCARE, L"宋体");
    const HWND caption = CreateWindowExW(0, L"STATIC", L"版本升级器", WS_CHILD | WS_VISIBLE, 20, 20,
                                         120, 12, window, nullptr, wc.hInstance, nullptr);
    SendMessageW(caption, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    const long long created = microsecondsSince(entry);
    ShowWindow(window, SW_SHOWNORMAL);
    UpdateWindow(window);
    paintEverything();
    report(created, microsecondsSince(entry));
    DestroyWindow(window);
    DeleteObject(font);
}

void showRealWindow(Clock::time_point entry)
{
    TApplication application;
    VirtualKey key(
        pathFromText(processEnvironment(VirtualKey::environmentVariable).value_or(std::string())));
    TForm1 form(key);
    Form1 = &form;
    const long long created = microsecondsSince(entry);
    form.show();
    paintEverything();
    report(created, microsecondsSince(entry));
}

struct Start
{
    double createdMs;
    double paintedMs;
    double peakMiB;
};

// Starts this program again to show a window of `kind`, and reads what it measured.
Start measure(const wchar_t* kind)
{
    wchar_t self[MAX_PATH];
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    std::wstring commandLine = L"\"" + std::wstring(self) + L"\" --window=" + kind;

    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    HANDLE readEnd = nullptr;
    HANDLE writeEnd = nullptr;
    CreatePipe(&readEnd, &writeEnd, &inherit, 0);
    SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = writeEnd;
    startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    PROCESS_INFORMATION process{};
    CreateProcessW(self, commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup,
                   &process);
    CloseHandle(writeEnd);

    std::string output;
    char buffer[256];
    DWORD got = 0;
    while (ReadFile(readEnd, buffer, sizeof buffer, &got, nullptr) && got > 0)
        output.append(buffer, got);
    WaitForSingleObject(process.hProcess, INFINITE);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    CloseHandle(readEnd);

    long long created = 0;
    long long painted = 0;
    unsigned long long bytes = 0;
    std::sscanf(output.c_str(), "%lld %lld %llu", &created, &painted, &bytes);
    return {created / 1000.0, painted / 1000.0, bytes / (1024.0 * 1024.0)};
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

double minimum(const std::vector<double>& values)
{
    return *std::min_element(values.begin(), values.end());
}

} // namespace

int wmain(int argc, wchar_t* argv[])
{
    const Clock::time_point entry = Clock::now();
    if (argc == 2 && std::wcscmp(argv[1], L"--window=bare") == 0) {
        showBareWindow(entry);
        return 0;
    }
    if (argc == 2 && std::wcscmp(argv[1], L"--window=real") == 0) {
        showRealWindow(entry);
        return 0;
    }

    // Starts alternate between the windows, so that a slow spell of the machine falls on both.
    std::vector<double> created[2];
    std::vector<double> painted[2];
    std::vector<double> peaks[2];
    for (int round = 0; round < startsPerWindow; ++round) {
        for (int k = 0; k < 2; ++k) {
            const Start start = measure(kinds[k]);
            created[k].push_back(start.createdMs);
            painted[k].push_back(start.paintedMs);
            peaks[k].push_back(start.peakMiB);
        }
    }

    std::printf("From the program's entry to its window, median (fastest) of %d starts each; "
                "goal: ratios of at most %.1fx\n",
                startsPerWindow, goalRatio);
    std::printf("%-26s %18s %18s %7s %16s %7s\n", "window", "created (ms)", "painted (ms)", "ratio",
                "peak working set", "ratio");
    const double barePainted = median(painted[0]);
    const double barePeak = median(peaks[0]);
    for (int k = 0; k < 2; ++k) {
        std::printf("%-26s %9.1f (%6.1f) %9.1f (%6.1f) %6.2fx %12.1f MiB %6.2fx\n",
                    k == 0 ? "bare, one Chinese caption" : "the upgrader's window",
                    median(created[k]), minimum(created[k]), median(painted[k]),
                    minimum(painted[k]), median(painted[k]) / barePainted, median(peaks[k]),
                    median(peaks[k]) / barePeak);
    }
    return 0;
}
