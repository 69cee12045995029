#pragma once

#include "HostProtocol.h"

#include <chrono>
#include <cstddef>
#include <optional>
#include <span>
#include <vector>

// A read request's outcomes, written by the key host into memory it shares with the window,
// each as soon as its read returns. The window follows the driver's progress without a message
// per read, and what was read before a fault stays written however the host ends.
//
// Layout, in the byte order of the one machine both run on:
//   0          how many reads are finished (32 bits), stored after the read's outcome
//   8 + 16 i   read i: the driver's result (32 bits), the overrun (32), when it finished (64,
//              the steady clock's nanoseconds)
//   8 + 16 n   the reads' buffers, one after the other, each as long as its read
//
// The host runs a driver that may write anything anywhere: the window copies each value out
// once and bounds it by what it asked for itself.
class ReadJournal
{
public:
    using Clock = std::chrono::steady_clock;

    // The journal of `reads` in `memory`; nullopt when they do not fit.
    static std::optional<ReadJournal> over(std::span<std::byte> memory,
                                           std::span<const hostProtocol::KeyRead> reads);

    // The host's side: read `index` is done, and with it every read before it.
    void record(std::size_t index, const hostProtocol::ReadDone& done, Clock::time_point finished);

    // How many reads the journal holds.
    std::size_t reads() const { return m_buffers.size(); }

    // The window's side, before it sends the request: no read is finished.
    void clear();
    // How many reads are finished, as far as the window asked for.
    std::size_t finished() const;
    // Read `index`'s outcome; call only below finished().
    hostProtocol::ReadDone outcome(std::size_t index) const;
    // When read `index` finished, as the host says, but never before `notBefore` nor after now.
    Clock::time_point finishedAt(std::size_t index, Clock::time_point notBefore) const;

private:
    // Where a read's buffer lies in the memory.
    struct Buffer
    {
        std::size_t offset;
        std::size_t count;
    };

    ReadJournal(std::span<std::byte> memory, std::vector<Buffer> buffers)
        : m_memory(memory), m_buffers(std::move(buffers))
    {
    }

    std::byte* entry(std::size_t index) const;

    std::span<std::byte> m_memory;
    std::vector<Buffer> m_buffers;
};
