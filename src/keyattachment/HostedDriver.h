#pragma once

#include "HostFault.h"
#include "HostedKey.h"

#include <filesystem>
#include <memory>
#include <variant>

// The driver at `driver`, to be served by key hosts started from `host`; or why no host is
// started for it. Each platform starts its hosts in a file of its own (HostedDriverPosix.cpp,
// HostedDriverWin32.cpp).
std::variant<std::unique_ptr<HostedKey>, HostFault>
hostedDriver(const std::filesystem::path& driver, const std::filesystem::path& host);
