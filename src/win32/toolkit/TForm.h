#pragma once

#include "AsciiText.h"
#include "Control.h"
#include "FormDescription.h"
#include "Message.h"

#include <atomic>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>
#include <windows.h>

// What becomes of a form once it has been asked to close.
enum class TCloseAction
{
    caNone,
    caHide,
    caFree,
    caMinimize
};

using CloseHandler = std::function<void(TCloseAction&)>;

// A handler as a form description names it.
struct NamedHandler
{
    const wchar_t* name;
    std::variant<Handler, CloseHandler> handler;
};

// A top-level window built from its description: a fixed client area, centred on the screen,
// and the described controls created in the described order. The window's icon is the icon
// resource named after the form's class.
class TForm
{
public:
    explicit TForm(const FormDescription& description);
    TForm(const TForm&) = delete;
    TForm& operator=(const TForm&) = delete;
    virtual ~TForm();

    HWND handle() const { return m_handle; }

    // The face the form and its controls write in, as the form makes it; the caller deletes it.
    static HFONT createFont(const FormDescription& description);

    // Binds each handler the description's connections name to its event. Throws
    // std::invalid_argument naming a handler, control or event that does not resolve.
    void bind(std::span<const NamedHandler> handlers);

    // The control named `name`, of the kind the caller expects; throws std::invalid_argument
    // naming a missing or different control.
    template <typename Kind> Kind& control(std::wstring_view name) const
    {
        if (auto* found = dynamic_cast<Kind*>(find(name)))
            return *found;
        throw std::invalid_argument(message(MessageId::ControlMissing, {asciiText(name)}));
    }

    // Makes the window visible and raises the show event.
    void show();
    // Destroys the window (raising the destroy event) unless it is gone already.
    void destroy();

    // Runs `call` on the window's thread once its message loop gets to it; callable from any
    // thread. Calls still waiting when the window is destroyed are dropped.
    void post(Handler call);

    // While `busy` holds, mouse and keyboard input to the form's controls is dropped, except
    // for `open` (the button that ends the program, say); the title bar, its close box and
    // the system keys still act, and the window goes on painting.
    void holdInputWhile(std::function<bool()> busy, const Control& open);
    // Whether the message loop is to hand `message` on.
    bool accepts(const MSG& message) const;

private:
    static LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT handleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    void close();
    void runPosted();
    // Destroys the window and its controls without ending the program.
    void discard();
    Control* find(std::wstring_view name) const;

    const FormDescription& m_description;
    HFONT m_font;
    HWND m_handle = nullptr;
    std::vector<std::unique_ptr<Control>> m_controls;
    Handler m_onShow;
    CloseHandler m_onClose;
    Handler m_onDestroy;
    HWND m_focus = nullptr;    // the control that had the focus when the window was deactivated
    bool m_endsProgram = true; // whether destroying the window ends the message loop
    std::function<bool()> m_busy;
    HWND m_openWhileBusy = nullptr;

    std::mutex m_postedLock;
    std::deque<Handler> m_posted;
    std::atomic<HWND> m_postTarget = nullptr; // the window while it exists, for other threads
};
