#include "DriverLibrary.h"
#include "HostRefusal.h"
#include "Message.h"
#include "TrustedPath.h"

std::optional<HostFault> hostRefusal(const std::filesystem::path& driver,
                                     const std::filesystem::path& host)
{
    if (host.empty())
        return HostFault{HostFault::Kind::UntrustedHost, HostFault::Step::Start, host,
                         message(MessageId::OwnFolderUnknown)};
    if (std::optional<std::string> why = whyNotTrusted(host))
        return HostFault{HostFault::Kind::UntrustedHost, HostFault::Step::Start, host, *why};
    if (driver == DriverLibrary::installedPath()) {
        if (std::optional<std::string> why = whyNotTrusted(driver))
            return HostFault{HostFault::Kind::UntrustedDriver, HostFault::Step::Start, driver,
                             *why};
    }
    return std::nullopt;
}
