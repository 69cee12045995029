#include "HostedDriver.h"
#include "TrustedStart.h"

// The host and a driver installed beside the program must pass the ownership check first. The
// host runs from the file the check held open, and loads the driver the check identified.
std::variant<std::unique_ptr<HostedKey>, HostFault>
hostedDriver(const std::filesystem::path& driver, const std::filesystem::path& host)
{
    std::variant<TrustedStart, HostFault> checked = trustedStart(driver, host);
    if (HostFault* refused = std::get_if<HostFault>(&checked))
        return std::move(*refused);
    TrustedStart& trusted = std::get<TrustedStart>(checked);
    return std::make_unique<HostedKey>(trusted.driver ? *trusted.driver : identifyDriver(driver),
                                       std::move(trusted.host));
}
