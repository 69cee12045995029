// A message box with a text of any length, as the operator sees it: whole on its monitor's work
// area, with its button within it.
#include "FittedMessageBox.h"

#include <chrono>
#include <gtest/gtest.h>
#include <ostream>
#include <string>

namespace {

constexpr const wchar_t* caption = L"fitted box";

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

// The box as its own message loop last showed it.
struct SeenBox
{
    bool seen = false;
    RECT frame{};
    RECT button{};
    RECT room{};
    std::chrono::steady_clock::time_point deadline;
};

// A thread timer's procedure takes no context of its own.
SeenBox* watched = nullptr;

// Runs in the box's own modal loop, as the operator's next click would: the box is shown and
// placed by then. Looks at it, then closes it; or, when no box came in time, ends the loop.
void CALLBACK lookThenClose(HWND, UINT, UINT_PTR timer, DWORD)
{
    const HWND box = FindWindowW(L"#32770", caption);
    if (box == nullptr || !IsWindowVisible(box)) {
        if (std::chrono::steady_clock::now() > watched->deadline) {
            KillTimer(nullptr, timer);
            PostQuitMessage(1);
        }
        return;
    }
    KillTimer(nullptr, timer);
    watched->seen = true;
    GetWindowRect(box, &watched->frame);
    GetWindowRect(GetDlgItem(box, IDOK), &watched->button);
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoW(MonitorFromWindow(box, MONITOR_DEFAULTTONEAREST), &monitor);
    watched->room = monitor.rcWork;
    PostMessageW(box, WM_COMMAND, IDOK, 0);
}

class FittedMessageBoxOf : public testing::TestWithParam<BoxCase>
{
};

TEST_P(FittedMessageBoxOf, StaysOnTheScreen)
{
    // The box waits for the operator; a timer of this thread stands in for them. Nothing looks
    // at the box from another thread, which the box's window does not expect.
    SeenBox box{.deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30)};
    watched = &box;
    ASSERT_NE(SetTimer(nullptr, 0, 10, lookThenClose), 0u);
    const int answer = fittedMessageBox(nullptr, GetParam().text, caption, MB_OK | MB_ICONWARNING);
    watched = nullptr;
    ASSERT_TRUE(box.seen) << "no box showed";
    EXPECT_EQ(answer, IDOK);
    const RECT& frame = box.frame;
    const RECT& room = box.room;
    EXPECT_TRUE(frame.left >= room.left && frame.top >= room.top && frame.right <= room.right &&
                frame.bottom <= room.bottom)
        << "the box " << frame.left << "," << frame.top << " " << frame.right - frame.left << "x"
        << frame.bottom - frame.top << " on " << room.right - room.left << "x"
        << room.bottom - room.top;
    const RECT& button = box.button;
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
