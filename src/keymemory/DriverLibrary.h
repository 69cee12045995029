#pragma once

#include <filesystem>
#include <memory>
#include <string>

// A key driver's shared library, opened from one full path: what each platform provides to
// KeyDriver, in a file of its own (DriverLibraryPosix.cpp, DriverLibraryWin32.cpp).
class DriverLibrary
{
public:
    // Any function's address; cast back to the function's own type before calling it.
    using Function = void (*)();

    // Opens the library at `path`, a full path as findDriverFile gives it, so that no search
    // path of the platform's loader is ever consulted. On failure returns nullptr and sets `reason`
    // to the loader's explanation, without the path.
    static std::unique_ptr<DriverLibrary> open(const std::filesystem::path& path,
                                               std::string& reason);

    DriverLibrary(const DriverLibrary&) = delete;
    DriverLibrary& operator=(const DriverLibrary&) = delete;
    ~DriverLibrary();

    // The function the library exports as `name`, or nullptr.
    Function function(const char* name) const;

private:
    explicit DriverLibrary(void* handle) : m_handle(handle) {}

    void* m_handle;
};
