#include "DriverIdentity.h"

#include <system_error>

// The host loads the path as the window gives it, after the system's own completion, which
// the host repeats (findDriverFile): the same file whoever resolves it. Windows gives no inode
// that the host could compare cheaply, so the numbers stay 0 and the host checks nothing.
DriverIdentity identifyDriver(const std::filesystem::path& given)
{
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(given, error);
    return {error ? given : absolute, 0, 0};
}
