#include "KeySource.h"

#include "KeyDriver.h"
#include "VirtualKey.h"

#include <system_error>

namespace {

std::optional<std::filesystem::path> variable(const Environment& environment, const char* name)
{
    const char* value = environment(name);
    if (value == nullptr || *value == '\0')
        return std::nullopt;
    return std::filesystem::path(value);
}

std::optional<KeySource> named(const std::optional<std::filesystem::path>& driver,
                               const std::optional<std::filesystem::path>& image)
{
    if (driver)
        return KeySource{KeySource::Kind::Driver, *driver};
    if (image)
        return KeySource{KeySource::Kind::Image, *image};
    return std::nullopt;
}

} // namespace

KeySource chooseKeySource(const KeyOptions& options, const Environment& environment,
                          const std::filesystem::path& installedDriver)
{
    if (auto source = named(options.driver, options.image))
        return *source;
    if (auto source = named(variable(environment, KeyDriver::environmentVariable),
                            variable(environment, VirtualKey::environmentVariable)))
        return *source;
    std::error_code error;
    if (!installedDriver.empty() && std::filesystem::exists(installedDriver, error))
        return {KeySource::Kind::Driver, installedDriver};
    return {};
}

OpenedKey openKeySource(const KeySource& source)
{
    switch (source.kind) {
    case KeySource::Kind::None:
        break;
    case KeySource::Kind::Image:
        return {std::make_unique<VirtualKey>(source.path), {}};
    case KeySource::Kind::Driver: {
        KeyDriver::Loaded loaded = KeyDriver::load(source.path);
        if (loaded.driver)
            return {std::move(loaded.driver), {}};
        return {std::make_unique<VirtualKey>(std::filesystem::path()), std::move(loaded.message)};
    }
    }
    return {std::make_unique<VirtualKey>(std::filesystem::path()), {}};
}
