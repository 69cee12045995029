/*
 * Runs the message loop around one main form and turns a caught exception into a message box. A
 * message must first pass the form's input filter; then the dialog manager may take it, and what
 * is left is translated and dispatched.
 */
#include "TApplication.h"

#include "Message.h"
#include "TForm.h"
#include "WindowText.h"

#include <commctrl.h>
#include <stdexcept>
#include <string>

TApplication::TApplication()
{
    const INITCOMMONCONTROLSEX controls{sizeof(INITCOMMONCONTROLSEX),
                                        ICC_STANDARD_CLASSES | ICC_DATE_CLASSES};
    InitCommonControlsEx(&controls);
}

int TApplication::run(TForm& mainForm)
{
    mainForm.show();
    MSG message;
    // WM_QUIT makes GetMessageW return 0, and its wParam becomes the exit code; a failure returns
    // -1, so the test must be for more than 0.
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        if (!mainForm.accepts(message))
            continue;
        // The dialog manager moves the focus on Tab and Shift+Tab through the form's controls.
        if (IsDialogMessageW(mainForm.handle(), &message))
            continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    mainForm.destroy();
    return static_cast<int>(message.wParam);
}

void TApplication::terminate()
{
    PostQuitMessage(0);
}

void TApplication::showError(HWND owner, std::exception_ptr error)
{
    std::string what = message(MessageId::UnknownError);
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        what = e.what();
    } catch (...) {
    }
    // The first call only measures. As the length passed leaves out the terminating NUL, the
    // string gets just the UTF-16 units the second call writes.
    std::wstring text(static_cast<std::size_t>(MultiByteToWideChar(
                          CP_UTF8, 0, what.data(), static_cast<int>(what.size()), nullptr, 0)),
                      L'\0');
    MultiByteToWideChar(CP_UTF8, 0, what.data(), static_cast<int>(what.size()), text.data(),
                        static_cast<int>(text.size()));
    const HWND window = GetAncestor(owner, GA_ROOT);
    MessageBoxW(window, text.c_str(), windowText(window).c_str(), MB_OK | MB_ICONERROR);
}
