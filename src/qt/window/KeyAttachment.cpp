#include "KeyAttachment.h"

#include "DriverLibrary.h"
#include "HostFault.h"
#include "HostedKey.h"
#include "Message.h"
#include "TrustedPath.h"
#include "VirtualKey.h"

#include <QMessageBox>
#include <QString>
#include <iostream>

namespace {

// Why the driver at `driver` is not to be loaded without asking anyone: the host, which every
// driver runs in, and the driver installed beside the program, which nobody named, must pass
// the ownership check. A driver named by option or variable is the user's own choice.
std::optional<HostFault> refusal(const std::filesystem::path& driver,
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

} // namespace

OpenedKey attachKey(const KeySource& source, const std::filesystem::path& host)
{
    if (source.kind != KeySource::Kind::Driver)
        return openKeySource(source);

    if (const std::optional<HostFault> refused = refusal(source.path, host))
        return {std::make_unique<VirtualKey>(std::filesystem::path()), describe(*refused)};
    std::error_code error;
    std::filesystem::path driver = std::filesystem::absolute(source.path, error);
    return {std::make_unique<HostedKey>(error ? source.path : driver, host), {}};
}

void reportKeyFault(const std::string& fault, const QWidget& window)
{
    if (fault.empty())
        return;
    std::cerr << fault << std::endl;
    QMessageBox::warning(nullptr, window.windowTitle(), QString::fromStdString(fault));
}
