#include "DriverFile.h"

#include <system_error>

namespace {

// `path` made absolute against the working directory, without "." steps that would only
// clutter a message. ".." steps stay: through a symbolic link they lead somewhere else than
// dropping them would.
std::filesystem::path absoluteWithoutDots(const std::filesystem::path& path, std::error_code& error)
{
    std::filesystem::path result;
    for (const std::filesystem::path& step : std::filesystem::absolute(path, error)) {
        if (step != ".")
            result /= step;
    }
    return result;
}

} // namespace

DriverFile findDriverFile(const std::filesystem::path& given)
{
    std::error_code error;
    const std::filesystem::path path = absoluteWithoutDots(given, error);
    if (error)
        return {DriverFile::Kind::NoFullPath, given, error.message()};
    const std::filesystem::file_status status = std::filesystem::status(path, error);
    if (status.type() == std::filesystem::file_type::not_found)
        return {DriverFile::Kind::Missing, path, {}};
    if (error)
        return {DriverFile::Kind::Unreachable, path, error.message()};
    // The loader opens what it is given and would wait for good on a pipe or a device.
    if (status.type() != std::filesystem::file_type::regular)
        return {DriverFile::Kind::NotAFile, path, {}};
    return {DriverFile::Kind::File, path, {}};
}
