#include "KeyAttachment.h"

#include "HostedDriver.h"
#include "VirtualKey.h"

namespace {

AttachedKey::Direct noKey()
{
    return std::make_unique<VirtualKey>(std::filesystem::path());
}

} // namespace

AttachedKey attachKey(const KeySource& source, const std::filesystem::path& host)
{
    switch (source.kind) {
    case KeySource::Kind::None:
        break;
    case KeySource::Kind::Image:
        return {std::make_unique<VirtualKey>(source.path), std::nullopt};
    case KeySource::Kind::Driver: {
        std::variant<AttachedKey::Hosted, HostFault> hosted = hostedDriver(source.path, host);
        if (HostFault* refused = std::get_if<HostFault>(&hosted))
            return {noKey(), std::move(*refused)};
        return {std::get<AttachedKey::Hosted>(std::move(hosted)), std::nullopt};
    }
    }
    return {noKey(), std::nullopt};
}
