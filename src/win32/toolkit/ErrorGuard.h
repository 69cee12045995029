#pragma once

#include <exception>
#include <type_traits>
#include <windows.h>

// Shows `error` in a message box over the window that holds `owner`.
void showError(HWND owner, std::exception_ptr error);

// Runs `work` (an event's handling); an error that escapes it is shown in a message box over
// `owner`, and the window goes on working. Returns what `work` returned, or a default value after
// an error. Window procedures run it around all they do, since an exception must not cross the
// system's code that calls them.
template <typename Work> auto guard(HWND owner, Work&& work) -> decltype(work())
{
    try {
        return work();
    } catch (...) {
        showError(owner, std::current_exception());
        if constexpr (!std::is_void_v<decltype(work())>)
            return {};
    }
}
