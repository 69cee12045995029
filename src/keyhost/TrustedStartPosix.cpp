/*
 * Turns the paths of a key host and a driver into a TrustedStart, or into the HostFault that
 * refuses one of them. The host is settled first, so its fault is the one returned when both would
 * be refused.
 */
#include "InstalledFile.h"
#include "Message.h"
#include "TrustedPath.h"
#include "TrustedStart.h"

std::variant<TrustedStart, HostFault> trustedStart(const std::filesystem::path& driver,
                                                   const std::filesystem::path& host)
{
    if (host.empty())
        return HostFault{HostFault::Kind::UntrustedHost, HostFault::Step::Start, host,
                         message(MessageId::OwnFolderUnknown)};
    std::variant<CheckedFile, std::string> checkedHost = checkFile(host, Trust::Required);
    if (const std::string* why = std::get_if<std::string>(&checkedHost))
        return HostFault{HostFault::Kind::UntrustedHost, HostFault::Step::Start, host, *why};

    const bool installed = driver == installedDriver();
    std::variant<CheckedFile, std::string> checkedDriver =
        checkFile(driver, installed ? Trust::Required : Trust::Named);
    const std::string* why = std::get_if<std::string>(&checkedDriver);
    if (why != nullptr && installed)
        return HostFault{HostFault::Kind::UntrustedDriver, HostFault::Step::Start, driver, *why};
    // Neither std::get can throw: a refused host has returned above, and checkedDriver is read
    // only when `why` is null, that is, when it holds a file.
    return TrustedStart{std::get<CheckedFile>(std::move(checkedHost)),
                        why != nullptr
                            ? std::nullopt
                            : std::optional(std::get<CheckedFile>(checkedDriver).identity())};
}
