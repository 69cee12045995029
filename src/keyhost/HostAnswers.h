#pragma once

#include "HostProcess.h"
#include "HostProtocol.h"

#include <functional>
#include <span>
#include <vector>

// What the window hears from its key host, each answer checked against what the window asked
// before any of it is believed. The host runs a vendor's driver, which can write on the host's
// end of the channel too: a frame of another kind, a length other than the one asked for, an
// answer to another command or a read not asked is garbled, and the window stops listening at
// once. Every wait has a deadline that the window sets from its own clock and from what it
// sent and received, never from anything the host says, so that no stream of answers, however
// long, keeps it waiting past its limits.
namespace hostAnswers {

using Clock = HostProcess::Clock;

// The host's bytes as the window receives them: HostProcess::receive in the program, a fuzzer's
// input in its test.
using Receive =
    std::function<HostProcess::Transfer(std::span<std::byte>& bytes, Clock::time_point deadline)>;

enum class Heard
{
    Answered, // every answer awaited came, as asked
    TimedOut, // a deadline passed first
    Ended,    // the host's end closed first
    Garbled,  // the host sent what it must not
};

// What a transfer on the channel amounts to, as a step hears it.
Heard heardOf(HostProcess::Transfer transfer);

// The host's first word, by `deadline`: a Hello of this protocol's version.
Heard hearHello(const Receive& receive, Clock::time_point deadline);

// The answer to an Open, by `deadline`.
Heard hearOpened(const Receive& receive, Clock::time_point deadline, hostProtocol::Opened& opened);

struct ReadsHeard
{
    // One per read, in order, as far as the host got; the last one may have overrun its buffer,
    // after which the host ends and nothing more is awaited.
    std::vector<hostProtocol::ReadDone> answers;
    Heard heard = Heard::Answered;
    Clock::time_point deadline; // the last answer awaited was due by then
};

// The answers to `request`, whose command began at `start`: one for each read, each within the
// read limit of the answer before, the first within it of `start`.
ReadsHeard hearReads(const Receive& receive, const hostProtocol::ReadRequest& request,
                     Clock::time_point start);

} // namespace hostAnswers
