#include "HostedDriver.h"

// Windows has no ownership check: the host starts from its path, and the driver's path goes to
// it completed against the working folder as the system completes it, which the host repeats.
std::variant<std::unique_ptr<HostedKey>, HostFault>
hostedDriver(const std::filesystem::path& driver, const std::filesystem::path& host)
{
    return std::make_unique<HostedKey>(identifyDriver(driver), host);
}
