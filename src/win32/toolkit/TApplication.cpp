#include "TApplication.h"

#include "TForm.h"

#include <commctrl.h>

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
