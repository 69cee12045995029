/*
 * Turns the chosen key source into an opened key, and tells the operator about a key that cannot
 * be used. Only a driver goes through trustedStart and a key host; other sources open directly.
 */
#include "KeyAttachment.h"

#include "FittedMessageBox.h"
#include "HostFault.h"
#include "HostedKey.h"
#include "TrustedStart.h"
#include "VirtualKey.h"

#include <QString>
#include <iostream>

OpenedKey attachKey(const KeySource& source, const std::filesystem::path& host)
{
    if (source.kind != KeySource::Kind::Driver)
        return openKeySource(source);

    std::variant<TrustedStart, HostFault> checked = trustedStart(source.path, host);
    // Even a refusal returns a key object, a VirtualKey on an empty path, with the reason beside
    // it.
    if (const HostFault* refused = std::get_if<HostFault>(&checked))
        return {std::make_unique<VirtualKey>(std::filesystem::path()), describe(*refused)};
    TrustedStart& trusted = std::get<TrustedStart>(checked);
    return {std::make_unique<HostedKey>(trusted.driver ? *trusted.driver
                                                       : identifyDriver(source.path),
                                        std::move(trusted.host)),
            {}};
}

void reportKeyFault(const std::string& fault, const QWidget& window)
{
    if (fault.empty())
        return;
    std::cerr << fault << std::endl;
    FittedMessageBox::warning(nullptr, window.windowTitle(), QString::fromStdString(fault));
}
