#include "DriverLibrary.h"
#include "Utf8Win32.h"

#include <string>
#include <string_view>
#include <windows.h>

namespace {

// The system's own words for `error`, with the error's number, which is what a support page
// is searched by. A message that names the file ("%1 is not a valid Win32 application") is given
// the file's name: the caller names the whole path already.
std::string systemReason(DWORD error, const std::filesystem::path& path)
{
    wchar_t* buffer = nullptr;
    const DWORD length =
        FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                           FORMAT_MESSAGE_IGNORE_INSERTS | FORMAT_MESSAGE_MAX_WIDTH_MASK,
                       nullptr, error, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    std::wstring text(buffer != nullptr ? buffer : L"", length);
    LocalFree(buffer);
    if (const std::size_t insert = text.find(L"%1"); insert != std::wstring::npos)
        text.replace(insert, 2, path.filename().native());
    // The system ends its sentences with a full stop and a line break; the caller goes on.
    while (!text.empty() &&
           std::wstring_view(L" .\r\n").find(text.back()) != std::wstring_view::npos)
        text.pop_back();
    return (text.empty() ? std::string("the system gives no reason") : toUtf8(text)) + ", error " +
           std::to_string(error);
}

std::wstring fullPath(const std::filesystem::path& path)
{
    const std::wstring& given = path.native();
    std::wstring full;
    DWORD length = GetFullPathNameW(given.c_str(), 0, nullptr, nullptr);
    while (length > full.size()) {
        full.resize(length);
        length = GetFullPathNameW(given.c_str(), length, full.data(), nullptr);
    }
    full.resize(length);
    return length != 0 ? full : given;
}

} // namespace

std::unique_ptr<DriverLibrary> DriverLibrary::open(const std::filesystem::path& path,
                                                   std::string& reason)
{
    // The search flags below take only a full path with backslashes; GetFullPathNameW also
    // turns forward slashes into backslashes.
    std::wstring full = fullPath(path);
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
    reason = systemReason(error, path);
    return nullptr;
}

std::filesystem::path DriverLibrary::installedPath()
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
    return std::filesystem::path(program).parent_path() / L"tesmarin-keydriver.dll";
}

DriverLibrary::~DriverLibrary()
{
    FreeLibrary(static_cast<HMODULE>(m_handle));
}

DriverLibrary::Function DriverLibrary::function(const char* name) const
{
    return reinterpret_cast<Function>(GetProcAddress(static_cast<HMODULE>(m_handle), name));
}
