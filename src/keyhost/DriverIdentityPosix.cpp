/*
 * Resolves the path in two steps, each with a fallback that still gives a path but no numbers.
 */
#include "DriverIdentity.h"

#include <sys/stat.h>
#include <system_error>

DriverIdentity identifyDriver(const std::filesystem::path& given)
{
    std::error_code error;
    std::filesystem::path absolute = std::filesystem::absolute(given, error);
    if (error)
        return {given.lexically_normal(), 0, 0};
    const std::filesystem::path resolved = std::filesystem::canonical(absolute, error);
    struct stat status
    {
    };
    // `error` is tested first, so stat() is not asked about the empty path that a failed
    // canonical() returns.
    if (error || ::stat(resolved.c_str(), &status) != 0)
        return {absolute.lexically_normal(), 0, 0};
    return {resolved, static_cast<std::uint64_t>(status.st_dev),
            static_cast<std::uint64_t>(status.st_ino)};
}
