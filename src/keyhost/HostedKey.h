#pragma once

#include "DriverIdentity.h"
#include "HostAnswers.h"
#include "HostFault.h"
#include "HostProcess.h"
#include "HostProtocol.h"
#include "KeyMemory.h"

#include <atomic>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <vector>

// A key read through a vendor's driver that runs in a key host, a process of its own, so that
// a driver that hangs, crashes, exits or writes past its buffer cannot take the window with it.
//
// Every call blocks for at most the limits of HostLimits.h; a window calls them from a thread
// of its own and keeps that thread for as long as it keeps this key (the host's life is tied
// to it). A fault ends the host; the next call starts a fresh one, unless the fault is one
// that a fresh host would meet again (HostFault::lasting), after which the key reads as no key.
class HostedKey : public KeyMemory
{
public:
    // `driver` is the driver's library as the window checked it, `host` the host program that
    // every fresh host starts from.
    HostedKey(DriverIdentity driver, HostProgram host);
    // Closes the driver, waiting at most the close limit.
    ~HostedKey() override;

    const std::filesystem::path& driver() const noexcept { return m_driver.path; }

    // Starts a host and opens the driver in it, unless that is done already; nullopt when the
    // driver is open.
    std::optional<HostFault> open();

    struct Reads
    {
        // Per read, in order: the buffer after the read when the driver reported success;
        // nullopt when it failed, or was never made because of the fault.
        std::vector<std::optional<std::string>> delivered;
        std::optional<HostFault> fault;
    };

    // Makes `reads` in order, in one request, opening the driver first if needed.
    Reads readAll(std::span<const hostProtocol::KeyRead> reads);

    // One read: true when the driver reported that it delivered every byte asked. A fault
    // leaves the buffer as it was, returns false and is kept for takeFault().
    bool read(std::int32_t address, std::int32_t count, char* buffer) override;

    // The fault of the last read() that met one, once.
    std::optional<HostFault> takeFault();

    // Calls tesmarin_key_close and ends the host, waiting at most the close limit, then ends
    // it anyway. The next call starts a fresh host.
    void close();

    // Ends the host at once, from any thread, even while another waits on it; from then on
    // the key reads as no key and starts no host. For a window that is closing.
    void abandon() noexcept;

private:
    std::optional<HostFault> startHost();
    hostAnswers::Receive receiver() const;
    // Sends `request` by `deadline`; Answered once all of it went, as a step goes on then.
    hostAnswers::Heard send(const std::string& request, HostProcess::Clock::time_point deadline);
    HostFault fail(HostFault fault);
    HostFault fail(HostFault::Kind kind, HostFault::Step step, std::string detail,
                   std::chrono::milliseconds limit = {});
    // The fault of a step that heard no answer; a host that ended is asked how, until `deadline`.
    HostFault failed(hostAnswers::Heard heard, HostFault::Step step,
                     std::chrono::milliseconds limit, HostProcess::Clock::time_point deadline);
    void endHost();

    DriverIdentity m_driver;
    HostProgram m_host;
    std::unique_ptr<HostProcess> m_process; // set while a host runs with the driver open
    std::optional<HostFault> m_lasting;     // a fault that stops all further tries
    std::optional<HostFault> m_lastFault;   // for takeFault()
    std::mutex m_lock;                      // orders abandon() against m_process's replacement
    std::atomic<bool> m_abandoned = false;
    std::uint32_t m_serial = 0; // the last read command's
};
