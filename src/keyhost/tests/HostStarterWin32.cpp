// Stands in for the window in the test that kills it: starts a key host, has it open the driver
// and begin the record's reads, says so on its standard output once the first read is back,
// and waits to be killed. Told to hang in a later read, the driver then keeps the host from
// ever looking at its channel again: only the job can end it.
#include "HostAnswers.h"
#include "HostProcess.h"
#include "HostProtocol.h"
#include "RecordReads.h"

#include <chrono>
#include <cstdio>
#include <windows.h>

namespace {

using hostAnswers::Heard;

hostAnswers::Receive receiveFrom(HostProcess& host)
{
    return [&host](std::span<std::byte>& bytes, HostProcess::Clock::time_point deadline) {
        return host.receive(bytes, deadline);
    };
}

HostProcess::Clock::time_point inAMinute()
{
    return HostProcess::Clock::now() + std::chrono::seconds(60);
}

// Waits for the host to answer the first of `request`'s reads, which the next one hangs in,
// with a minute's patience however slow Wine is.
bool awaitFirstRead(HostProcess& host, hostProtocol::ReadRequest request)
{
    request.reads.resize(1);
    return hostAnswers::hearReads(receiveFrom(host), request, inAMinute()).heard == Heard::Answered;
}

bool sendMessage(HostProcess& host, const std::string& message)
{
    return host.send(std::as_bytes(std::span(message.data(), message.size())), inAMinute()) ==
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
    const hostProtocol::ReadRequest request{1, recordReadRequests()};
    hostProtocol::Opened opened;
    if (hostAnswers::hearHello(receiveFrom(*host), inAMinute()) != Heard::Answered ||
        !sendMessage(*host, hostProtocol::encodeOpen({0, 0, argv[2]})) ||
        hostAnswers::hearOpened(receiveFrom(*host), inAMinute(), opened) != Heard::Answered ||
        !sendMessage(*host, hostProtocol::encodeRead(request)) || !awaitFirstRead(*host, request))
        return 1;
    std::puts("started");
    std::fflush(stdout);
    Sleep(INFINITE);
}
