#include "InstalledFile.h"

#include <system_error>

std::filesystem::path installedFile(const std::filesystem::path& name)
{
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error)
        return {};
    // <prefix>/bin/tesmarin-upgrader looks in <prefix>/lib/tesmarin-upgrader/.
    return (program.parent_path() / ".." / "lib" / "tesmarin-upgrader" / name).lexically_normal();
}

std::filesystem::path installedDriver()
{
    return installedFile("keydriver.so");
}
