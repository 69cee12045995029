#include "InstalledFile.h"

#include <string>
#include <windows.h>

std::filesystem::path installedFile(const std::filesystem::path& name)
{
    std::wstring program(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length =
            GetModuleFileNameW(nullptr, program.data(), static_cast<DWORD>(program.size()));
        if (length == 0)
            return {};
        // A full buffer may hold a truncated name.
        if (length < program.size()) {
            program.resize(length);
            break;
        }
        program.resize(program.size() * 2);
    }
    // The program looks beside itself, in the folder it was installed into.
    return std::filesystem::path(program).parent_path() / name;
}

std::filesystem::path installedDriver()
{
    return installedFile(L"tesmarin-keydriver.dll");
}
