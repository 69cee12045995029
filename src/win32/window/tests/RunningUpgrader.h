#pragma once

#include "FormDescription.h"

#include <chrono>
#include <functional>
#include <string>
#include <string_view>
#include <vector>
#include <windows.h>

// Waits until `done` holds, asking again every few milliseconds, for at most `limit`.
bool waitFor(const std::function<bool()>& done,
             std::chrono::milliseconds limit = std::chrono::seconds(30));

// The path of a program the tests drive, from the environment variable `variable`.
std::wstring programPath(const wchar_t* variable);

// Starts `program` with `arguments` after its name, in the environment of the test; throws
// std::runtime_error, naming Windows' error, when it cannot.
PROCESS_INFORMATION startProgram(const std::wstring& program, const std::wstring& arguments);

// A program with the window of Unit1.ui, started in a process of its own with a key image
// attached, and driven from outside through Win32 messages as a screen reader or a test robot
// would. Controls are found by walking the window's child windows in the order of the window's
// description, which is the order they were created in.
class RunningUpgrader
{
public:
    // Starts `program` with TESMARIN_KEY_IMAGE set to `keyImage` and `arguments` after its name,
    // and waits for its window.
    explicit RunningUpgrader(const std::wstring& keyImage,
                             const std::wstring& program = programPath(L"TESMARIN_UPGRADER"),
                             const std::wstring& arguments = L"");
    RunningUpgrader(const RunningUpgrader&) = delete;
    RunningUpgrader& operator=(const RunningUpgrader&) = delete;
    ~RunningUpgrader();

    HWND form() const { return m_form; }
    DWORD processId() const { return m_process.dwProcessId; }
    HANDLE process() const { return m_process.hProcess; }
    // The window of the described control `name`; throws std::invalid_argument for an unknown
    // name.
    HWND control(std::wstring_view name) const;
    // The child windows in the description's order, one per described control.
    const std::vector<HWND>& controls() const { return m_controls; }

    // Clicks a button and returns once its handler has run.
    void click(std::wstring_view name) const;
    // Clicks a button without waiting for its handler, which may not return soon (a message box).
    void postClick(std::wstring_view name) const;

    std::wstring text(std::wstring_view name) const;
    int itemIndex(std::wstring_view name) const;
    int itemCount(std::wstring_view name) const;
    std::wstring item(std::wstring_view name, int index) const;
    bool checked(std::wstring_view name) const;
    bool visible(std::wstring_view name) const;
    std::chrono::year_month_day date(std::wstring_view name) const;
    // The control's outer edge in its parent's client area.
    RECT boundsInParent(HWND window) const;
    // The window that has the keyboard focus in the program.
    HWND focus() const;

    // The exit code once the process has ended; throws std::runtime_error if it does not end.
    DWORD exitCode() const;

private:
    PROCESS_INFORMATION m_process{};
    HWND m_form = nullptr;
    std::vector<HWND> m_controls;
};

// The window text of a window of any process.
std::wstring windowText(HWND window);

// The visible window of the upgrader's form in the process `processId`, or nullptr.
HWND mainWindowOf(DWORD processId);
// The message box that the process `processId` shows, once it is up; nullptr if none comes
// within `limit`.
HWND messageBoxOf(DWORD processId, std::chrono::milliseconds limit = std::chrono::seconds(30));
// The texts of a message box's controls, one a line.
std::wstring textsOf(HWND box);
