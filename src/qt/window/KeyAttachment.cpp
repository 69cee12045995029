#include "KeyAttachment.h"

#include "FittedMessageBox.h"
#include "HostFault.h"
#include "HostRefusal.h"
#include "HostedKey.h"
#include "VirtualKey.h"

#include <QString>
#include <iostream>

OpenedKey attachKey(const KeySource& source, const std::filesystem::path& host)
{
    if (source.kind != KeySource::Kind::Driver)
        return openKeySource(source);

    if (const std::optional<HostFault> refused = hostRefusal(source.path, host))
        return {std::make_unique<VirtualKey>(std::filesystem::path()), describe(*refused)};
    return {std::make_unique<HostedKey>(identifyDriver(source.path), host), {}};
}

void reportKeyFault(const std::string& fault, const QWidget& window)
{
    if (fault.empty())
        return;
    std::cerr << fault << std::endl;
    FittedMessageBox::warning(nullptr, window.windowTitle(), QString::fromStdString(fault));
}
