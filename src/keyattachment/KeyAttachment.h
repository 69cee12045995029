#pragma once

#include "HostFault.h"
#include "HostProcess.h"
#include "HostedKey.h"
#include "KeyMemory.h"
#include "KeySource.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <variant>

// The key a program reads, attached from the source chosen at start. The windows and
// tesmarin-read all attach it here, and each reads it as its kind asks.
struct AttachedKey
{
    // A key that answers at once, read on the caller's own thread: a virtual key, or no key.
    using Direct = std::unique_ptr<KeyMemory>;
    // A vendor's driver, served by a key host of its own: every call may take as long as the
    // host's limits, and opens the driver first if it is not open (HostedKey.h).
    using Hosted = std::unique_ptr<HostedKey>;

    std::variant<Direct, Hosted> key;
    // Why the driver named is given no host, which leaves no key attached (a Direct key that
    // reads as no key); unset when nothing was refused. A driver's own faults come later, from
    // its host.
    std::optional<HostFault> refusal;
};

// Attaches the key `source` names. A driver is never loaded here: it runs in a key host started
// from `host`, which loads it at the first call and reports then what keeps it from working.
// On Linux the host program, and a driver installed beside the program, must first pass the
// ownership check (TrustedPath.h), or the driver is refused.
AttachedKey attachKey(const KeySource& source,
                      const std::filesystem::path& host = HostProcess::installedPath());
