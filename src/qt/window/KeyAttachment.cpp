#include "KeyAttachment.h"

#include "HostFault.h"
#include "HostedKey.h"
#include "TrustedStart.h"
#include "VirtualKey.h"

#include <QMessageBox>
#include <QString>
#include <iostream>

OpenedKey attachKey(const KeySource& source, const std::filesystem::path& host)
{
    if (source.kind != KeySource::Kind::Driver)
        return openKeySource(source);

    std::variant<TrustedStart, HostFault> checked = trustedStart(source.path, host);
    if (const HostFault* refused = std::get_if<HostFault>(&checked))
        return {std::make_unique<VirtualKey>(std::filesystem::path()), describe(*refused)};
    std::error_code error;
    std::filesystem::path driver = std::filesystem::absolute(source.path, error);
    return {std::make_unique<HostedKey>(error ? source.path : driver,
                                        std::move(std::get<TrustedStart>(checked).host)),
            {}};
}

void reportKeyFault(const std::string& fault, const QWidget& window)
{
    if (fault.empty())
        return;
    std::cerr << fault << std::endl;
    QMessageBox::warning(nullptr, window.windowTitle(), QString::fromStdString(fault));
}
