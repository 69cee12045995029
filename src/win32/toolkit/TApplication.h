#pragma once

#include <exception>
#include <type_traits>
#include <windows.h>

class TForm;

// The program's message loop around its main window.
class TApplication
{
public:
    // Loads the common controls the forms use.
    TApplication();

    // Shows `mainForm` and dispatches messages until the program is told to end; then destroys
    // the form's window. Returns the exit code.
    int run(TForm& mainForm);

    // Ends the message loop with exit code 0, without asking.
    static void terminate();

    // Runs `work` (an event's handling); an error that escapes it is shown in a message box
    // over `owner`, and the window goes on working. Returns what `work` returned, or a
    // default value after an error.
    template <typename Work> static auto guard(HWND owner, Work&& work) -> decltype(work())
    {
        try {
            return work();
        } catch (...) {
            showError(owner, std::current_exception());
            if constexpr (!std::is_void_v<decltype(work())>)
                return {};
        }
    }

private:
    static void showError(HWND owner, std::exception_ptr error);
};
