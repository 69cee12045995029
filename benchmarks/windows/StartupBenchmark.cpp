// Start-up cost of the Windows window against two others of the same size and title: the same
// window made by hand in plain C (the same controls, without the toolkit), and a bare Win32
// window with one Chinese caption in the form's Song face. Measured: the time from the program's
// entry to its window's first painting, and the peak working set at that moment. Each start runs
// in a child process of its own (this program started again with --window=<kind>), timed from
// inside, so the cost of starting a process (under Wine, Wine's own start-up) is left out and no
// window inherits another's caches. The goal is a ratio of at most 1.1 to the hand-made window
// for both figures: what the program adds beyond the controls its form asks for.
#include "HandMadeWindow.h"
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

constexpr double goalRatio = 1.1;
constexpr int startsPerWindow = 11;
constexpr DWORD settleMilliseconds = 1000;

enum Kind
{
    bare,
    handMade,
    real,
    kindCount
};
constexpr const wchar_t* kindOptions[kindCount] = {L"--window=bare", L"--window=hand-made",
                                                   L"--window=real"};
constexpr const char* kindNames[kindCount] = {"bare, one Chinese caption", "made by hand in C",
                                              "the upgrader's window"};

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

void showHandMadeWindow(Clock::time_point entry)
{
    const HWND window = createHandMadeWindow();
    const long long created = microsecondsSince(entry);
    ShowWindow(window, SW_SHOWNORMAL);
    UpdateWindow(window);
    paintEverything();
    report(created, microsecondsSince(entry));
    destroyHandMadeWindow(window);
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
Start measure(Kind kind)
{
    wchar_t self[MAX_PATH];
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    std::wstring commandLine = L"\"" + std::wstring(self) + L"\" " + kindOptions[kind];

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
    if (argc == 2) {
        void (*const shows[kindCount])(Clock::time_point) = {showBareWindow, showHandMadeWindow,
                                                             showRealWindow};
        for (int k = 0; k < kindCount; ++k) {
            if (std::wcscmp(argv[1], kindOptions[k]) == 0) {
                shows[k](entry);
                return 0;
            }
        }
        std::fprintf(stderr, "unknown option; the benchmark takes none\n");
        return 2;
    }

    // Starts take turns between the windows, so that a slow spell of the machine falls on all,
    // and each round begins with another window. Before each start the machine is left alone for
    // a moment: under Wine the display and the desktop process are still busy with the windows
    // of the start before, and a start that followed many windows would pay for them.
    std::vector<double> created[kindCount];
    std::vector<double> painted[kindCount];
    std::vector<double> peaks[kindCount];
    for (int round = 0; round < startsPerWindow; ++round) {
        for (int i = 0; i < kindCount; ++i) {
            const int k = (round + i) % kindCount;
            Sleep(settleMilliseconds);
            const Start start = measure(static_cast<Kind>(k));
            created[k].push_back(start.createdMs);
            painted[k].push_back(start.paintedMs);
            peaks[k].push_back(start.peakMiB);
        }
    }

    std::printf("From the program's entry to its window, median (fastest) of %d starts each; "
                "goal: ratios of at most %.1fx to the window made by hand\n",
                startsPerWindow, goalRatio);
    std::printf("%-26s %18s %18s %16s %16s %16s\n", "window", "created (ms)", "painted (ms)",
                "ratio hand/bare", "peak working set", "ratio hand/bare");
    const double handPainted = median(painted[handMade]);
    const double barePainted = median(painted[bare]);
    const double handPeak = median(peaks[handMade]);
    const double barePeak = median(peaks[bare]);
    for (int k = 0; k < kindCount; ++k) {
        const double paintedMs = median(painted[k]);
        const double peakMiB = median(peaks[k]);
        std::printf("%-26s %9.1f (%6.1f) %9.1f (%6.1f) %7.2fx %6.2fx %12.1f MiB %7.2fx %6.2fx\n",
                    kindNames[k], median(created[k]), minimum(created[k]), paintedMs,
                    minimum(painted[k]), paintedMs / handPainted, paintedMs / barePainted, peakMiB,
                    peakMiB / handPeak, peakMiB / barePeak);
    }
    return 0;
}
