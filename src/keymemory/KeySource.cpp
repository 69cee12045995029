#include "KeySource.h"

#include "PathText.h"
#include "VirtualKey.h"

#include <system_error>

namespace {

std::optional<std::filesystem::path> variable(const Environment& environment, const char* name)
{
    const std::optional<std::string> value = environment(name);
    if (!value || value->empty())
        return std::nullopt;
    return pathFromText(*value);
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
    if (auto source = named(variable(environment, KeySource::driverVariable),
                            variable(environment, VirtualKey::environmentVariable)))
        return *source;
    std::error_code error;
    if (!installedDriver.empty() && std::filesystem::exists(installedDriver, error))
        return {KeySource::Kind::Driver, installedDriver};
    return {};
}
