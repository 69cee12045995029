#include "TApplication.h"
#include "Unit1.h"
#include "VirtualKey.h"

#include <exception>
#include <string>
#include <windows.h>

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int)
{
    TApplication application;
    try {
        VirtualKey key = VirtualKey::fromEnvironment();
        TForm1 form(key);
        Form1 = &form;
        return application.run(form);
    } catch (const std::exception& error) {
        // Only building the window can fail here; the handlers' errors are shown while the
        // window goes on.
        const std::string what = error.what();
        MessageBoxW(nullptr, std::wstring(what.begin(), what.end()).c_str(), nullptr,
                    MB_OK | MB_ICONERROR);
        return 1;
    }
}
