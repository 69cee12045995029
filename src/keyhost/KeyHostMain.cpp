// The key host: loads one vendor's key driver and serves its reads to the window over the
// channel the window started it with (HostProtocol.h). It runs apart from the window so that
// whatever the driver does to this process, the window stays.

#include "HostChannel.h"
#include "HostProtocol.h"
#include "KeyDriver.h"
#include "LoadedFile.h"
#include "PathText.h"

#include <array>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <unistd.h>
#include <variant>
#include <vector>

namespace {

using hostProtocol::Message;

// The guard: a pattern that no plain fill of the buffer repeats, made once, as making and
// checking it byte by byte at every read costs more than a driver's read.
const std::array<std::uint8_t, hostProtocol::guardSize>& guard()
{
    static const std::array<std::uint8_t, hostProtocol::guardSize> pattern = [] {
        std::array<std::uint8_t, hostProtocol::guardSize> bytes;
        for (std::size_t i = 0; i < bytes.size(); ++i)
            bytes[i] = static_cast<std::uint8_t>((i * 167 + 101) ^ (i >> 8));
        return bytes;
    }();
    return pattern;
}

// Makes one read on a buffer freshly filled with the read's prefill and followed by the guard;
// the guard tells how far past the buffer the driver wrote. `buffer` is kept from read to read.
// As much room again lies past the guard, so that a driver that overruns the guard by less
// than its size writes into this buffer still, not into the memory the answer is made with.
hostProtocol::ReadDone readOnce(KeyDriver& driver, std::uint32_t serial, std::uint32_t index,
                                const hostProtocol::KeyRead& read,
                                std::vector<std::uint8_t>& buffer)
{
    const std::size_t count = read.prefill.size();
    buffer.resize(count + 2 * hostProtocol::guardSize);
    std::memcpy(buffer.data(), read.prefill.data(), count);
    std::memcpy(buffer.data() + count, guard().data(), hostProtocol::guardSize);

    hostProtocol::ReadDone done;
    done.serial = serial;
    done.index = index;
    done.result = driver.readInto(read.address, static_cast<std::uint32_t>(count), buffer.data());
    if (std::memcmp(buffer.data() + count, guard().data(), hostProtocol::guardSize) != 0) {
        std::size_t changed = hostProtocol::guardSize;
        while (buffer[count + changed - 1] == guard()[changed - 1])
            --changed;
        done.overrun = static_cast<std::uint32_t>(changed);
    }
    done.buffer.assign(buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(count));
    return done;
}

bool send(HostChannel& channel, const std::string& message)
{
    return channel.send(std::as_bytes(std::span(message.data(), message.size())));
}

// Loads the driver that `request` names and says how that went; the driver once it is open.
std::unique_ptr<KeyDriver> openDriver(HostChannel& channel,
                                      const hostProtocol::OpenRequest& request)
{
    KeyDriver::Loaded loaded = KeyDriver::load(pathFromText(request.path));
    static_assert(int(hostProtocol::OpenFault::OpenFailed) == int(DriverFault::OpenFailed));
    hostProtocol::Opened opened{static_cast<hostProtocol::OpenFault>(loaded.fault),
                                loaded.reason.substr(0, hostProtocol::maxReasonSize)};
    const bool checked =
        !loaded.driver || loadedFrom(loaded.driver->address(), request.device, request.inode);
    if (!checked)
        opened = {hostProtocol::OpenFault::NotTheCheckedFile, {}};
    if (!send(channel, hostProtocol::encodeOpened(opened)))
        ::_exit(0);
    // A library that is not the file checked gets no further call, not even its close.
    if (!checked)
        ::_exit(4);
    return std::move(loaded.driver);
}

} // namespace

#if defined(__SANITIZE_ADDRESS__)
// A driver's crash is the window's to report, by its signal; AddressSanitizer's own handlers
// would turn it into a report and an exit status.
extern "C" const char* __asan_default_options()
{
    return "handle_segv=0:handle_sigbus=0:handle_sigfpe=0:handle_sigill=0";
}
#endif

int main()
{
    HostChannel channel = HostChannel::claim();
    if (!send(channel, hostProtocol::encodeHello()))
        return 1;

    std::unique_ptr<KeyDriver> driver;
    bool opened = false;
    std::vector<std::uint8_t> buffer;
    for (;;) {
        std::array<std::byte, hostProtocol::headerSize> header;
        if (!channel.receive(header))
            // The window is gone. Closing the driver could hang with nobody to wait for it,
            // and nothing is left to clean up for: end here.
            ::_exit(0);
        const std::optional<hostProtocol::Header> parsed = hostProtocol::parseHeader(header);
        if (!parsed)
            return 2;
        std::string payload(parsed->length, '\0');
        if (!channel.receive(std::as_writable_bytes(std::span(payload))))
            ::_exit(0);

        // What the window asks is checked as strictly as what it is answered: anything but a
        // request this state allows ends the host.
        const std::optional<hostProtocol::Request> request =
            hostProtocol::decodeRequest(*parsed, payload);
        if (!request)
            return 2;
        if (const auto* open = std::get_if<hostProtocol::OpenRequest>(&*request)) {
            if (opened)
                return 2;
            opened = true;
            driver = openDriver(channel, *open);
        } else if (const auto* read = std::get_if<hostProtocol::ReadRequest>(&*request)) {
            if (!driver)
                return 2;
            for (std::uint32_t i = 0; i < read->reads.size(); ++i) {
                const hostProtocol::ReadDone done =
                    readOnce(*driver, read->serial, i, read->reads[i], buffer);
                if (!send(channel, hostProtocol::encodeReadDone(done)))
                    ::_exit(0);
                // Past the guard lies this process's own memory: trust nothing more of it.
                if (done.overrun != 0)
                    ::_exit(3);
            }
        } else {
            driver.reset();
            return 0;
        }
    }
}
