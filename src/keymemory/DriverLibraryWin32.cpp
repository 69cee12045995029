#include "DriverLibrary.h"
#include "SystemErrorWin32.h"

#include <string>
#include <string_view>
#include <windows.h>

namespace {

// LoadLibraryExW with restricted search refuses a network path written \\server\share\... and
// takes the same path in the system's literal form.
std::wstring loaderForm(const std::wstring& full)
{
    const bool network =
        full.starts_with(L"\\\\") && !full.starts_with(L"\\\\?\\") && !full.starts_with(L"\\\\.\\");
    return network ? L"\\\\?\\UNC\\" + full.substr(2) : full;
}

} // namespace

std::unique_ptr<DriverLibrary> DriverLibrary::open(const std::filesystem::path& path,
                                                   std::string& reason)
{
    std::wstring full = loaderForm(path.native());
    // Given a name without an extension, the loader adds ".dll" and loads another file than the
    // one named; a trailing dot keeps the name as it is.
    if (!std::filesystem::path(full).has_extension())
        full += L'.';
    // The driver's own dependencies are looked for in its folder and the system's, never in the
    // working folder, the program's folder or PATH, where anyone could have planted a DLL of
    // the same name. A missing one fails the load instead of bringing up the system's dialog.
    DWORD previousMode = 0;
    SetThreadErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX, &previousMode);
    const HMODULE module = LoadLibraryExW(
        full.c_str(), nullptr, LOAD_LIBRARY_SEARCH_DLL_LOAD_DIR | LOAD_LIBRARY_SEARCH_SYSTEM32);
    const DWORD error = GetLastError();
    SetThreadErrorMode(previousMode, nullptr);
    if (module != nullptr)
        return std::unique_ptr<DriverLibrary>(new DriverLibrary(module));
    reason = systemErrorText(error, path.filename().native());
    return nullptr;
}

DriverLibrary::~DriverLibrary()
{
    FreeLibrary(static_cast<HMODULE>(m_handle));
}

DriverLibrary::Function DriverLibrary::function(const char* name) const
{
    return reinterpret_cast<Function>(GetProcAddress(static_cast<HMODULE>(m_handle), name));
}
