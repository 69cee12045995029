/*
 * Starts a program in a process of its own and drives its window with Win32 messages. The
 * constructor starts the process, polls until the form is ready, then lines up the form's child
 * windows with Unit1Form.controls, so that one index serves both lists. Queries by name go through
 * that pairing and ask the live window, so an answer reflects the moment of the call.
 */
#include "RunningUpgrader.h"

#include "Unit1Form.h"

#include <commctrl.h>
#include <stdexcept>
#include <string>
#include <thread>

using namespace std::chrono;

// The condition is asked before the clock is checked, so even a limit of zero asks it once.
bool waitFor(const std::function<bool()>& done, milliseconds limit)
{
    const auto deadline = steady_clock::now() + limit;
    while (!done()) {
        if (steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(milliseconds(10));
    }
    return true;
}

std::wstring programPath(const wchar_t* variable)
{
    wchar_t path[MAX_PATH];
    const DWORD length = GetEnvironmentVariableW(variable, path, MAX_PATH);
    // Zero means unset or empty. When the buffer is too small, the call returns the size it needs,
    // which is why a length of MAX_PATH or more is refused too.
    if (length == 0 || length >= MAX_PATH)
        throw std::runtime_error("the environment names no program to test");
    return path;
}

PROCESS_INFORMATION startProgram(const std::wstring& program, const std::wstring& arguments)
{
    // CreateProcessW may write into the command line, so it gets a string of its own. The quotes
    // keep a program path with spaces as one argument.
    std::wstring commandLine = L"\"" + program + L"\" " + arguments;
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        nullptr, &startup, &process))
        throw std::runtime_error("cannot start the program under test (error " +
                                 std::to_string(GetLastError()) + ")");
    return process;
}

std::wstring windowText(HWND window)
{
    // Long texts too: a usage message runs over several hundred characters.
    std::wstring text(static_cast<std::size_t>(SendMessageW(window, WM_GETTEXTLENGTH, 0, 0)) + 1,
                      L'\0');
    // WM_GETTEXT counts the terminator in the buffer size but not in its result: for "AB" the
    // buffer holds 3 characters, 2 come back, and the resize drops the terminator.
    text.resize(static_cast<std::size_t>(
        SendMessageW(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()))));
    return text;
}

HWND messageBoxOf(DWORD processId, milliseconds limit)
{
    HWND found = nullptr;
    waitFor(
        [&] {
            // #32770 is the class of all standard dialogs, so boxes of other processes turn up
            // here and are passed over by process id.
            for (HWND w = FindWindowW(L"#32770", nullptr); w != nullptr && found == nullptr;
                 w = FindWindowExW(nullptr, w, L"#32770", nullptr)) {
                DWORD owner = 0;
                GetWindowThreadProcessId(w, &owner);
                if (owner == processId && IsWindowVisible(w))
                    found = w;
            }
            return found != nullptr;
        },
        limit);
    return found;
}

std::wstring textsOf(HWND box)
{
    std::wstring texts;
    for (HWND child = GetWindow(box, GW_CHILD); child != nullptr;
         child = GetWindow(child, GW_HWNDNEXT))
        texts += windowText(child) + L"\n";
    return texts;
}

namespace {

bool isContainer(ControlKind kind)
{
    return kind == ControlKind::Panel || kind == ControlKind::GroupBox;
}

// The children of `parent` in creation order, descending into containers as the description
// does; stops early where the window has fewer children than described.
void collect(HWND parent, int parentIndex, std::vector<HWND>& windows)
{
    HWND child = GetWindow(parent, GW_CHILD);
    for (; child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
        // The number of windows found so far is the description index of the next one. With a
        // panel at 0, its child at 1 and a sibling of the panel at 2, the panel is stored first,
        // the recursion stores 1, and the loop goes on with 2. A parent that does not match means
        // this level's described children are used up.
        const auto index = static_cast<int>(windows.size());
        if (index >= static_cast<int>(Unit1Form.controls.size()) ||
            Unit1Form.controls[index].parent != parentIndex)
            return;
        windows.push_back(child);
        if (isContainer(Unit1Form.controls[index].kind))
            collect(child, index, windows);
    }
}

} // namespace

HWND mainWindowOf(DWORD processId)
{
    struct Search
    {
        DWORD processId;
        HWND found;
    } search{processId, nullptr};
    EnumWindows(
        [](HWND window, LPARAM context) -> BOOL {
            auto& s = *reinterpret_cast<Search*>(context);
            DWORD owner = 0;
            GetWindowThreadProcessId(window, &owner);
            wchar_t className[64] = {};
            GetClassNameW(window, className, 64);
            if (owner == s.processId && std::wstring_view(className) == Unit1Form.className &&
                IsWindowVisible(window)) {
                s.found = window;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

RunningUpgrader::RunningUpgrader(const std::wstring& keyImage, const std::wstring& program,
                                 const std::wstring& arguments)
{
    // Must come before the start, since a process receives its copy of the environment when it is
    // created.
    SetEnvironmentVariableW(L"TESMARIN_KEY_IMAGE", keyImage.c_str());
    m_process = startProgram(program, arguments);
    // The window is ready once FormShow has put the focus into a control, and a message box
    // about the key, which comes after that, may have taken it already.
    const bool shown = waitFor([&] {
        m_form = mainWindowOf(m_process.dwProcessId);
        const HWND box = messageBoxOf(m_process.dwProcessId, milliseconds(0));
        return m_form != nullptr &&
               (IsChild(m_form, focus()) || (box != nullptr && GetWindow(box, GW_OWNER) == m_form));
    });
    if (!shown) {
        TerminateProcess(m_process.hProcess, 1);
        throw std::runtime_error("the program showed no window");
    }
    collect(m_form, -1, m_controls);
}

RunningUpgrader::~RunningUpgrader()
{
    // Termination is asynchronous, so the second wait gives the process time to be gone; Windows
    // does not let a running program's file be deleted.
    if (WaitForSingleObject(m_process.hProcess, 0) == WAIT_TIMEOUT) {
        TerminateProcess(m_process.hProcess, 1);
        WaitForSingleObject(m_process.hProcess, 10000);
    }
    CloseHandle(m_process.hThread);
    CloseHandle(m_process.hProcess);
}

HWND RunningUpgrader::control(std::wstring_view name) const
{
    for (std::size_t i = 0; i < Unit1Form.controls.size(); ++i) {
        // A described control whose window was not found gives nullptr; only a name outside the
        // description throws.
        if (name == Unit1Form.controls[i].name)
            return i < m_controls.size() ? m_controls[i] : nullptr;
    }
    throw std::invalid_argument("the window describes no such control");
}

void RunningUpgrader::click(std::wstring_view name) const
{
    SendMessageW(control(name), BM_CLICK, 0, 0);
}

void RunningUpgrader::postClick(std::wstring_view name) const
{
    PostMessageW(control(name), BM_CLICK, 0, 0);
}

std::wstring RunningUpgrader::text(std::wstring_view name) const
{
    return windowText(control(name));
}

int RunningUpgrader::itemIndex(std::wstring_view name) const
{
    // CB_GETCURSEL gives -1 when no item is selected, even if the box shows text.
    return static_cast<int>(SendMessageW(control(name), CB_GETCURSEL, 0, 0));
}

int RunningUpgrader::itemCount(std::wstring_view name) const
{
    return static_cast<int>(SendMessageW(control(name), CB_GETCOUNT, 0, 0));
}

std::wstring RunningUpgrader::item(std::wstring_view name, int index) const
{
    wchar_t text[512] = {};
    SendMessageW(control(name), CB_GETLBTEXT, index, reinterpret_cast<LPARAM>(text));
    return text;
}

bool RunningUpgrader::checked(std::wstring_view name) const
{
    return SendMessageW(control(name), BM_GETCHECK, 0, 0) == BST_CHECKED;
}

bool RunningUpgrader::visible(std::wstring_view name) const
{
    // Reads the control's own style bit; IsWindowVisible would also say no when a parent is
    // hidden.
    return (GetWindowLongW(control(name), GWL_STYLE) & WS_VISIBLE) != 0;
}

year_month_day RunningUpgrader::date(std::wstring_view name) const
{
    // The picker writes the date into memory of its own process.
    void* remote = VirtualAllocEx(m_process.hProcess, nullptr, sizeof(SYSTEMTIME),
                                  MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
    if (remote == nullptr)
        throw std::runtime_error("cannot lend the picker memory");
    // Windows carries the buffers of standard messages such as WM_GETTEXT across processes, but
    // not those of common control messages, so this address must be valid in the program. The send
    // returns after the picker has handled it, so the memory can then be read and released.
    SendMessageW(control(name), DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(remote));
    SYSTEMTIME time{};
    ReadProcessMemory(m_process.hProcess, remote, &time, sizeof time, nullptr);
    VirtualFreeEx(m_process.hProcess, remote, 0, MEM_RELEASE);
    return year(time.wYear) / month(time.wMonth) / day(time.wDay);
}

RECT RunningUpgrader::boundsInParent(HWND window) const
{
    RECT r;
    GetWindowRect(window, &r);
    // A RECT is mapped as its two corner points. With the parent's client area starting at (100,
    // 200) on the screen, a left top corner of (110, 220) becomes (10, 20).
    MapWindowPoints(nullptr, GetParent(window), reinterpret_cast<POINT*>(&r), 2);
    return r;
}

HWND RunningUpgrader::focus() const
{
    // GetFocus covers just the caller's own thread queue, so the program's first thread is asked
    // by id.
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    if (!GetGUIThreadInfo(m_process.dwThreadId, &info))
        return nullptr;
    return info.hwndFocus;
}

DWORD RunningUpgrader::exitCode() const
{
    // The wait comes first because GetExitCodeProcess also succeeds for a running process, giving
    // STILL_ACTIVE.
    if (WaitForSingleObject(m_process.hProcess, 30000) != WAIT_OBJECT_0)
        throw std::runtime_error("the program did not end");
    DWORD code = 0;
    GetExitCodeProcess(m_process.hProcess, &code);
    return code;
}
