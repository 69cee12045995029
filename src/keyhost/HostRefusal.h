#pragma once

#include "HostFault.h"

#include <filesystem>
#include <optional>

// Why a driver is not to be served by the key host `host` without asking anyone: the host,
// which every driver runs in, and the driver installed beside the program, which nobody named,
// must pass the ownership check (TrustedPath.h). A driver named by option or variable is the
// user's own choice. nullopt when the driver may be loaded.
std::optional<HostFault> hostRefusal(const std::filesystem::path& driver,
                                     const std::filesystem::path& host);
