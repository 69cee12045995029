#pragma once

#include "CheckedFile.h"
#include "FileIdentity.h"
#include "HostFault.h"

#include <filesystem>
#include <optional>
#include <variant>

// What a driver served by a key host starts from once the trust check has passed.
struct TrustedStart
{
    // The key host program, held open: the file checked is the file that runs.
    CheckedFile host;
    // The driver as the check found it, for the host to compare with the library it loads.
    // nullopt for a driver that the user named and that cannot be examined: the host then
    // fails to load it and says why.
    std::optional<FileIdentity> driver;
};

// Checks the key host `host`, which every driver runs in, and the driver `driver`. The host and
// the driver installed beside the program, which nobody named, must pass the ownership check
// (TrustedPath.h); a driver named by option or variable is the user's own choice, and is only
// followed to its file. The fault that refuses them otherwise.
std::variant<TrustedStart, HostFault> trustedStart(const std::filesystem::path& driver,
                                                   const std::filesystem::path& host);
