/*
 * Turns the bytes that a receive function delivers into checked answers. Each hear function has
 * hearFrame take a header and then its payload, decodes that payload and compares it with what was
 * asked. The first result other than Answered goes straight back to the caller, and nothing more
 * is taken from the stream.
 */
#include "HostAnswers.h"

#include "HostLimits.h"

#include <array>
#include <string>

namespace hostAnswers {

namespace {

using hostProtocol::Message;

// One frame of `kind` whose payload takes `shortest` to `longest` bytes, whole by `deadline`.
// Its length is checked before a byte of its payload is taken.
Heard hearFrame(const Receive& receive, Message kind, std::uint32_t shortest, std::uint32_t longest,
                Clock::time_point deadline, std::string& payload)
{
    std::array<std::byte, hostProtocol::headerSize> header;
    // The receive function takes its span by reference, so it needs a named one; `header` still
    // covers the whole array for the parse.
    std::span<std::byte> headerRest(header);
    if (const Heard heard = heardOf(receive(headerRest, deadline)); heard != Heard::Answered)
        return heard;
    const std::optional<hostProtocol::Header> parsed = hostProtocol::parseHeader(header);
    // The length is the host's word, so this bound also limits what the payload's buffer can take.
    // With equal bounds, as the 4 and 4 of a Hello, a single length passes.
    if (!parsed || parsed->kind != kind || parsed->length < shortest || parsed->length > longest)
        return Heard::Garbled;
    payload.assign(parsed->length, '\0');
    std::span<std::byte> payloadRest = std::as_writable_bytes(std::span(payload));
    return heardOf(receive(payloadRest, deadline));
}

} // namespace

Heard heardOf(HostProcess::Transfer transfer)
{
    switch (transfer) {
    case HostProcess::Transfer::Done:
        break;
    case HostProcess::Transfer::TimedOut:
        return Heard::TimedOut;
    case HostProcess::Transfer::Ended:
        return Heard::Ended;
    }
    return Heard::Answered;
}

Heard hearHello(const Receive& receive, Clock::time_point deadline)
{
    std::string payload;
    if (const Heard heard = hearFrame(receive, Message::Hello, 4, 4, deadline, payload);
        heard != Heard::Answered)
        return heard;
    return hostProtocol::decodeHello(payload) == hostProtocol::version ? Heard::Answered
                                                                       : Heard::Garbled;
}

Heard hearOpened(const Receive& receive, Clock::time_point deadline, hostProtocol::Opened& opened)
{
    std::string payload;
    if (const Heard heard = hearFrame(receive, Message::Opened, 4, 4 + hostProtocol::maxReasonSize,
                                      deadline, payload);
        heard != Heard::Answered)
        return heard;
    std::optional<hostProtocol::Opened> decoded = hostProtocol::decodeOpened(payload);
    if (!decoded)
        return Heard::Garbled;
    // `opened` is written only here, so after a failure it still holds what the caller put in.
    opened = std::move(*decoded);
    return Heard::Answered;
}

ReadsHeard hearReads(const Receive& receive, const hostProtocol::ReadRequest& request,
                     Clock::time_point start)
{
    // A request without reads skips the loop and is Answered at once, with no answers.
    ReadsHeard result{{}, Heard::Answered, start + hostLimits::read};
    for (std::size_t i = 0; i < request.reads.size(); ++i) {
        // The only length this read's answer can have: its buffer is the size asked for.
        const auto length = static_cast<std::uint32_t>(hostProtocol::readDoneHeadSize +
                                                       request.reads[i].prefill.size());
        std::string payload;
        result.heard =
            hearFrame(receive, Message::ReadDone, length, length, result.deadline, payload);
        if (result.heard != Heard::Answered)
            return result;
        // The limit starts again as each answer arrives, so three reads may take up to about three
        // limits in all. A timeout returns before this line and leaves the missed deadline in the
        // result.
        result.deadline = Clock::now() + hostLimits::read;
        std::optional<hostProtocol::ReadDone> done = hostProtocol::decodeReadDone(payload);
        // The serial rules out an answer to another request, the index one that is skipped,
        // repeated or out of order: index 1 arriving first is Garbled.
        if (!done || done->serial != request.serial || done->index != i) {
            result.heard = Heard::Garbled;
            return result;
        }
        result.answers.push_back(std::move(*done));
        // This still counts as Answered, with fewer answers than reads: an overrun in the second
        // of three returns two. The caller must look at the last answer's `overrun` before
        // counting on the rest.
        if (result.answers.back().overrun != 0)
            return result;
    }
    return result;
}

} // namespace hostAnswers
