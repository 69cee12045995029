/*
 * Builds a window and its controls from a description, connects named handlers to their events and
 * answers the window's messages. The constructor creates the window first and then the controls in
 * list order; handlers run only once bind() has connected them. windowProc finds the form through
 * the window's user data and hands messages to handleMessage, which deals with the form's own
 * events and offers the rest to Control::route before the default procedure. Calls from other
 * threads wait in a locked queue until a posted message wakes the window.
 */
#include "TForm.h"

#include "ErrorGuard.h"
#include "Message.h"
#include "TButton.h"
#include "TCheckBox.h"
#include "TComboBox.h"
#include "TDateTimePicker.h"
#include "TEdit.h"
#include "TFlatComboBoxUnit.h"
#include "TGroupBox.h"
#include "TLabel.h"
#include "TPanel.h"

#include <algorithm>

namespace {

std::unique_ptr<Control> makeControl(const ControlDescription& d, HWND parent, HFONT font)
{
    switch (d.kind) {
    case ControlKind::Panel:
        return std::make_unique<TPanel>(d, parent, font);
    case ControlKind::GroupBox:
        return std::make_unique<TGroupBox>(d, parent, font);
    case ControlKind::Label:
        return std::make_unique<TLabel>(d, parent, font);
    case ControlKind::Edit:
        return std::make_unique<TEdit>(d, parent, font);
    case ControlKind::Button:
        return std::make_unique<TButton>(d, parent, font);
    case ControlKind::CheckBox:
        return std::make_unique<TCheckBox>(d, parent, font);
    case ControlKind::ComboBox:
        return std::make_unique<TComboBox>(d, parent, font);
    case ControlKind::FlatComboBox:
        return std::make_unique<TFlatComboBox>(d, parent, font);
    case ControlKind::DateTimePicker:
        return std::make_unique<TDateTimePicker>(d, parent, font);
    }
    // Reached only by a value that is no enumerator, since each ControlKind returns above.
    throw std::invalid_argument(message(MessageId::ControlOfUnknownKind, {asciiText(d.name)}));
}

// The message that wakes the window for a call posted from another thread.
constexpr UINT postedCall = WM_APP;

// System keys such as WM_SYSKEYDOWN and mouse messages of the caption and frame do not count as
// input here, so accepts() lets them through even while the form is busy.
bool isInput(UINT message)
{
    switch (message) {
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_CHAR:
    case WM_DEADCHAR:
        return true;
    default:
        return message >= WM_MOUSEFIRST && message <= WM_MOUSELAST;
    }
}

// IsChild finds descendants at any depth but is false for the window itself, hence the first test.
bool isWithin(HWND window, HWND outer)
{
    return window == outer || IsChild(outer, window);
}

DWORD windowStyle(const FormDescription& description)
{
    // WS_CLIPCHILDREN keeps the form's background from being painted over its controls.
    DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
    if (description.resizable)
        style |= WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
    return style;
}

} // namespace

// A negative fontHeight asks for a character height, a positive one for a cell height. The caller
// owns the font and must delete it.
HFONT TForm::createFont(const FormDescription& description)
{
    return CreateFontW(description.fontHeight, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE,
                       description.charset, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                       DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, description.fontFace);
}

TForm::TForm(const FormDescription& description)
    : m_description(description), m_font(createFont(description))
{
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = windowProc;
    wc.hInstance = instance;
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
    wc.lpszClassName = description.className;
    wc.hIcon = static_cast<HICON>(LoadImageW(instance, description.className, IMAGE_ICON,
                                             GetSystemMetrics(SM_CXICON),
                                             GetSystemMetrics(SM_CYICON), LR_SHARED));
    wc.hIconSm = static_cast<HICON>(LoadImageW(instance, description.className, IMAGE_ICON,
                                               GetSystemMetrics(SM_CXSMICON),
                                               GetSystemMetrics(SM_CYSMICON), LR_SHARED));
    RegisterClassExW(&wc);

    const DWORD style = windowStyle(description);
    // The frame is added outside the client area, so left and top turn negative; the outer size is
    // therefore the difference between the edges.
    RECT frame{0, 0, description.clientWidth, description.clientHeight};
    AdjustWindowRectEx(&frame, style, FALSE, 0);
    const int width = frame.right - frame.left;
    const int height = frame.bottom - frame.top;
    const int left = (GetSystemMetrics(SM_CXSCREEN) - width) / 2;
    const int top = (GetSystemMetrics(SM_CYSCREEN) - height) / 2;
    // `this` reaches windowProc as the creation parameter of WM_NCCREATE, so messages sent during
    // creation already find the form and its handle.
    m_handle = CreateWindowExW(0, description.className, description.caption, style, left, top,
                               width, height, nullptr, nullptr, instance, this);
    if (m_handle == nullptr) {
        DeleteObject(m_font);
        throw std::runtime_error(
            message(MessageId::WindowNotCreated, {asciiText(description.className)}));
    }

    try {
        for (const ControlDescription& d : description.controls) {
            // The parent is a position in m_controls, so a container must already have been made:
            // parent 1 means the second control's window, while a position not yet filled makes
            // at() throw.
            const HWND parent = d.parent < 0 ? m_handle : m_controls.at(d.parent)->handle();
            m_controls.push_back(makeControl(d, parent, m_font));
        }
    } catch (...) {
        // No destructor runs for a form that was never built, and its window would outlive it.
        discard();
        throw;
    }
}

TForm::~TForm()
{
    // The derived window is gone by now: none of its form handlers may run. Its controls raise
    // no event while they are destroyed.
    m_onShow = nullptr;
    m_onClose = nullptr;
    m_onDestroy = nullptr;
    m_busy = nullptr;
    discard();
}

void TForm::discard()
{
    // A window destroyed with its object ends nothing: the message loop is over, or an error is
    // about to be shown in a message box that a quit message would close at once.
    m_endsProgram = false;
    // The window goes first and takes its child windows along while their Control objects still
    // exist. The font goes last because the controls were created with it.
    destroy();
    m_controls.clear();
    DeleteObject(m_font);
}

void TForm::bind(std::span<const NamedHandler> handlers)
{
    // The description's connections drive the search: one without a handler is an error, while a
    // handler that no connection names is ignored. Connections made before an error stay bound.
    for (const Connection& connection : m_description.connections) {
        const auto named =
            std::find_if(handlers.begin(), handlers.end(), [&](const NamedHandler& h) {
                return std::wstring_view(h.name) == connection.handler;
            });
        if (named == handlers.end())
            throw std::invalid_argument(
                message(MessageId::HandlerMissing, {asciiText(connection.handler)}));
        const auto* handler = std::get_if<Handler>(&named->handler);
        const auto* closeHandler = std::get_if<CloseHandler>(&named->handler);
        const bool ofForm = std::wstring_view(connection.sender) == m_description.className;
        // The form goes by its class name. A handler of the wrong type, such as a plain Handler
        // for the form's Close, fits no form branch and falls through to the search among the
        // controls.
        if (ofForm && connection.event == FormEvent::Close && closeHandler != nullptr)
            m_onClose = *closeHandler;
        else if (ofForm && connection.event == FormEvent::Show && handler != nullptr)
            m_onShow = *handler;
        else if (ofForm && connection.event == FormEvent::Destroy && handler != nullptr)
            m_onDestroy = *handler;
        else if (Control* sender = find(connection.sender); sender != nullptr && handler != nullptr)
            sender->bind(connection.event, *handler);
        else
            throw std::invalid_argument(
                message(MessageId::HandlerDoesNotFit,
                        {asciiText(connection.handler), asciiText(connection.sender)}));
    }
}

void TForm::show()
{
    ShowWindow(m_handle, SW_SHOWNORMAL);
    // Sends WM_PAINT at once instead of leaving it to the message loop, so the form's own surface
    // is drawn before the show handler starts.
    UpdateWindow(m_handle);
    if (m_onShow)
        guard(m_handle, m_onShow);
}

void TForm::destroy()
{
    // WM_NCDESTROY sets m_handle to null, so a repeated call does nothing, as when the destructor
    // follows the destroy() at the end of the message loop.
    if (m_handle != nullptr)
        DestroyWindow(m_handle);
}

void TForm::post(Handler call)
{
    // The lock spans the test, the queueing and the wake-up message. WM_NCDESTROY clears the
    // target under the same lock, so no call is queued for a window that is gone; later calls are
    // dropped silently.
    const std::lock_guard lock(m_postedLock);
    const HWND target = m_postTarget;
    if (target == nullptr)
        return;
    m_posted.push_back(std::move(call));
    PostMessageW(target, postedCall, 0, 0);
}

void TForm::runPosted()
{
    // Each wake-up message runs one call, the oldest. It is moved out under the lock but run after
    // its release, so the call may itself post another and does not hold up other threads.
    Handler call;
    {
        const std::lock_guard lock(m_postedLock);
        if (m_posted.empty())
            return;
        call = std::move(m_posted.front());
        m_posted.pop_front();
    }
    guard(m_handle, call);
}

void TForm::holdInputWhile(std::function<bool()> busy, const Control& open)
{
    m_busy = std::move(busy);
    m_openWhileBusy = open.handle();
}

bool TForm::accepts(const MSG& message) const
{
    if (!isInput(message.message) || !m_busy || !isWithin(message.hwnd, m_handle))
        return true;
    // The predicate is asked last, and only for input outside the open control. While it returns
    // true, a WM_KEYDOWN for another field is refused and dropped by the message loop, but a
    // WM_PAINT still passes.
    return isWithin(message.hwnd, m_openWhileBusy) || !m_busy();
}

LRESULT CALLBACK TForm::windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCCREATE) {
        auto* form = static_cast<TForm*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        form->m_handle = window;
        form->m_postTarget = window;
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(form));
    }
    auto* form = reinterpret_cast<TForm*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    // Some messages, such as WM_GETMINMAXINFO, arrive before WM_NCCREATE has stored the form.
    if (form == nullptr)
        return DefWindowProcW(window, message, wParam, lParam);
    if (message == WM_NCDESTROY) {
        {
            const std::lock_guard lock(form->m_postedLock);
            form->m_postTarget = nullptr;
            form->m_posted.clear();
        }
        // handleMessage still receives this last message, and takes the window as a parameter
        // because m_handle is null by then.
        form->m_handle = nullptr;
        SetWindowLongPtrW(window, GWLP_USERDATA, 0);
    }
    return form->handleMessage(window, message, wParam, lParam);
}

LRESULT TForm::handleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_ACTIVATE:
        // Like a dialog, the window gives the focus back to the control that had it.
        if (LOWORD(wParam) == WA_INACTIVE) {
            const HWND focus = GetFocus();
            // Focus outside the form leaves the remembered control unchanged.
            m_focus = focus != nullptr && IsChild(window, focus) ? focus : m_focus;
        } else if (m_focus != nullptr && IsWindow(m_focus)) {
            SetFocus(m_focus);
            // Returning here skips the default procedure, which would move the focus to the form
            // itself.
            return 0;
        }
        break;
    case postedCall:
        runPosted();
        return 0;
    case WM_CLOSE:
        guard(window, [this] { close(); });
        return 0;
    case WM_DESTROY:
        // WM_DESTROY comes before the child windows are destroyed, so the handler can still read
        // the controls.
        if (m_onDestroy)
            guard(window, m_onDestroy);
        // The first window is the main window: closing it ends the program.
        if (m_endsProgram)
            PostQuitMessage(0);
        return 0;
    default:
        if (auto result = guard(window, [&] { return Control::route(message, wParam, lParam); }))
            return *result;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

void TForm::close()
{
    // Without a close handler the form is hidden and the loop ends; the window itself lasts until
    // it is destroyed after the loop.
    TCloseAction action = TCloseAction::caHide;
    if (m_onClose)
        m_onClose(action);
    switch (action) {
    case TCloseAction::caNone:
        return;
    case TCloseAction::caMinimize:
        ShowWindow(m_handle, SW_MINIMIZE);
        return;
    case TCloseAction::caHide:
        ShowWindow(m_handle, SW_HIDE);
        PostQuitMessage(0);
        return;
    case TCloseAction::caFree:
        // The quit message comes from WM_DESTROY here, so none is posted in this branch.
        DestroyWindow(m_handle);
        return;
    }
}

Control* TForm::find(std::wstring_view name) const
{
    // The comparison heeds letter case, and the first control of that name wins. The form keeps
    // ownership of the result.
    for (const auto& control : m_controls) {
        if (name == control->description().name)
            return control.get();
    }
    return nullptr;
}
