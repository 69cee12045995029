// Stands in for the window in the test that kills it: starts a key host, has it open the driver
// and begin the record's reads, says so on its standard output once the first read is back,
// and waits to be killed. Told to hang in a later read, the driver then keeps the host from
// ever looking at its channel again: only the job can end it.
#include "HostProcess.h"
#include "HostProtocol.h"
#include "ReadJournal.h"
#include "RecordReads.h"

#include <array>
#include <chrono>
#include <cstdio>
#include <windows.h>

namespace {

// Receives one message of the host's, whatever it says.
bool receiveMessage(HostProcess& host)
{
    const auto deadline = HostProcess::Clock::now() + std::chrono::seconds(60);
    std::array<std::byte, hostProtocol::headerSize> header;
    std::span<std::byte> headerRest(header);
    if (host.receive(headerRest, deadline) != HostProcess::Transfer::Done)
        return false;
    const std::optional<hostProtocol::Header> parsed = hostProtocol::parseHeader(header);
    if (!parsed)
        return false;
    std::string payload(parsed->length, '\0');
    std::span<std::byte> payloadRest = std::as_writable_bytes(std::span(payload));
    return host.receive(payloadRest, deadline) == HostProcess::Transfer::Done;
}

// Waits for the host to finish the first of `reads`.
bool awaitFirstRead(HostProcess& host, const std::vector<hostProtocol::KeyRead>& reads)
{
    const std::optional<ReadJournal> journal = ReadJournal::over(host.journal(), reads);
    const auto deadline = HostProcess::Clock::now() + std::chrono::seconds(60);
    while (journal && HostProcess::Clock::now() < deadline) {
        if (journal->finished() > 0)
            return true;
        Sleep(1);
    }
    return false;
}

bool sendMessage(HostProcess& host, const std::string& message)
{
    return host.send(std::as_bytes(std::span(message.data(), message.size())),
                     HostProcess::Clock::now() + std::chrono::seconds(60)) ==
           HostProcess::Transfer::Done;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3)
        return 2;
    std::string reason;
    const std::unique_ptr<HostProcess> host = HostProcess::start(argv[1], reason);
    if (!host) {
        std::fprintf(stderr, "%s\n", reason.c_str());
        return 1;
    }
    const std::vector<hostProtocol::KeyRead> reads = recordReads();
    if (!receiveMessage(*host) || !sendMessage(*host, hostProtocol::encodeOpen(argv[2])) ||
        !receiveMessage(*host) || !sendMessage(*host, hostProtocol::encodeRead(reads)) ||
        !awaitFirstRead(*host, reads))
        return 1;
    std::puts("started");
    std::fflush(stdout);
    Sleep(INFINITE);
}
