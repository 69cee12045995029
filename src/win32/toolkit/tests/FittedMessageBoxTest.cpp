// A message box with a text of any length, as the operator sees it: whole on its monitor's work
// area, with its button within it.
#include "FittedMessageBox.h"

#include <chrono>
#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <thread>

namespace {

struct BoxCase
{
    const char* name;
    std::wstring text;
};

void PrintTo(const BoxCase& c, std::ostream* out)
{
    *out << c.name;
}

std::wstring repeated(const std::wstring& text, std::size_t times)
{
    std::wstring out;
    for (std::size_t i = 0; i < times; ++i)
        out += text;
    return out;
}

class FittedMessageBoxOf : public testing::TestWithParam<BoxCase>
{
};

TEST_P(FittedMessageBoxOf, StaysOnTheScreen)
{
    const wchar_t* const caption = L"fitted box";
    RECT frame{};
    RECT button{};
    RECT room{};
    bool seen = false;
    // The box waits for the operator: another thread looks at it, then closes it.
    std::thread watcher([&] {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        HWND box = nullptr;
        while (box == nullptr || !IsWindowVisible(box)) {
            if (std::chrono::steady_clock::now() > deadline)
                return;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            box = FindWindowW(L"#32770", caption);
        }
        seen = true;
        GetWindowRect(box, &frame);
        GetWindowRect(GetDlgItem(box, IDOK), &button);
        MONITORINFO monitor{};
        monitor.cbSize = sizeof monitor;
        GetMonitorInfoW(MonitorFromWindow(box, MONITOR_DEFAULTTONEAREST), &monitor);
        room = monitor.rcWork;
        PostMessageW(box, WM_COMMAND, IDOK, 0);
    });
    const int answer = fittedMessageBox(nullptr, GetParam().text, caption, MB_OK | MB_ICONWARNING);
    watcher.join();
    ASSERT_TRUE(seen) << "no box showed";
    EXPECT_EQ(answer, IDOK);
    EXPECT_TRUE(frame.left >= room.left && frame.top >= room.top && frame.right <= room.right &&
                frame.bottom <= room.bottom)
        << "the box " << frame.left << "," << frame.top << " " << frame.right - frame.left << "x"
        << frame.bottom - frame.top << " on " << room.right - room.left << "x"
        << room.bottom - room.top;
    EXPECT_TRUE(button.left >= frame.left && button.top >= frame.top &&
                button.right <= frame.right && button.bottom <= frame.bottom)
        << "the button's top " << button.top << ", the box's bottom " << frame.bottom;
}

INSTANTIATE_TEST_SUITE_P(
    Text, FittedMessageBoxOf,
    testing::Values(BoxCase{"aSentence", L"The key driver C:\\d.dll cannot be used."},
                    BoxCase{"words200k", repeated(L"Your key licence expired. ", 200 * 1024 / 26)},
                    BoxCase{"oneWord200k", std::wstring(200 * 1024, L'x')},
                    BoxCase{"lines5000", repeated(L"line\n", 5000)}),
    [](const testing::TestParamInfo<BoxCase>& info) { return std::string(info.param.name); });

} // namespace
