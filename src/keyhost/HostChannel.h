#pragma once

#include "SharedMemory.h"

#include <cstddef>
#include <memory>
#include <span>
#include <string>

// The key host's end of its channel to the window. Each platform fills this in a file of its
// own (HostChannelPosix.cpp, HostChannelWin32.cpp).
class HostChannel
{
public:
    // Takes the standard input and output, which the window made the channel, for the channel
    // alone: the driver's own writes to the standard output go to the standard error, and its
    // reads of the standard input find nothing. Also makes the host's own faults end it at
    // once with their code (on Windows: no crash dialog, Windows' or Wine's). Call once, first
    // thing, before any driver is loaded. `journal` names the memory the window shares with
    // the host (SharedMemory::handle()); the host ends at once when it names none.
    static HostChannel claim(const std::string& journal);

    // Each moves all of `bytes`, waiting as long as it takes; false once the window's end is
    // closed.
    bool receive(std::span<std::byte> bytes);
    bool send(std::span<const std::byte> bytes);

    // The memory shared with the window, hostProtocol::journalSize bytes.
    std::span<std::byte> journal() const { return m_journal->bytes(); }

private:
    HostChannel(long long input, long long output, std::unique_ptr<SharedMemory> journal)
        : m_input(input), m_output(output), m_journal(std::move(journal))
    {
    }

    long long m_input; // the platform's descriptor or handle
    long long m_output;
    std::unique_ptr<SharedMemory> m_journal;
};
