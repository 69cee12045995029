#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

// Where the program's key comes from: chosen once at start, opened once.
struct KeySource
{
    enum class Kind
    {
        None,   // no key attached
        Image,  // a virtual key: the image file at `path`
        Driver, // a vendor's key driver: the library at `path`
    };

    // Name of the environment variable that names a driver when no option does.
    static constexpr const char* driverVariable = "TESMARIN_KEY_DRIVER";

    Kind kind = Kind::None;
    std::filesystem::path path;

    bool operator==(const KeySource&) const = default;
};

// The key the command line names; unset when its option is not given.
struct KeyOptions
{
    std::optional<std::filesystem::path> driver;
    std::optional<std::filesystem::path> image;
};

// The value of an environment variable in UTF-8, or nothing when it is unset.
using Environment = std::function<std::optional<std::string>(const char* name)>;

// The process's own environment; on Windows read in UTF-16, so that any path comes through.
std::optional<std::string> processEnvironment(const char* name);

// An option wins over a variable, and at the same level a driver wins over an image; an empty
// variable names nothing. When nothing names a key, the driver at `installedDriver` is used if
// there is a file there, and otherwise no key is attached.
KeySource chooseKeySource(const KeyOptions& options, const Environment& environment,
                          const std::filesystem::path& installedDriver);
