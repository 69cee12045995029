/*
 * Turns a captured exception into a message box, with a general text for anything not derived from
 * std::exception.
 */
#include "ErrorGuard.h"

#include "Message.h"
#include "WindowText.h"

#include <stdexcept>
#include <string>

void showError(HWND owner, std::exception_ptr error)
{
    std::string what = message(MessageId::UnknownError);
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        what = e.what();
    } catch (...) {
    }
    // The first call only measures. Given an explicit length, it counts no terminating NUL, which
    // std::wstring keeps by itself.
    std::wstring text(static_cast<std::size_t>(MultiByteToWideChar(
                          CP_UTF8, 0, what.data(), static_cast<int>(what.size()), nullptr, 0)),
                      L'\0');
    MultiByteToWideChar(CP_UTF8, 0, what.data(), static_cast<int>(what.size()), text.data(),
                        static_cast<int>(text.size()));
    const HWND window = GetAncestor(owner, GA_ROOT);
    MessageBoxW(window, text.c_str(), windowText(window).c_str(), MB_OK | MB_ICONERROR);
}
