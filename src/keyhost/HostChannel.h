#pragma once

#include <cstddef>
#include <span>

// The key host's end of its channel to the window. Each platform fills this in a file of its
// own (HostChannelPosix.cpp, HostChannelWin32.cpp).
class HostChannel
{
public:
    // Takes the standard input and output, which the window made the channel, for the channel
    // alone: the driver's own writes to the standard output go to the standard error, and its
    // reads of the standard input find nothing. Also makes the host's own faults end it at
    // once with their code (on Windows: no crash dialog, Windows' or Wine's). Call once, first
    // thing, before any driver is loaded.
    static HostChannel claim();

    // Each moves all of `bytes`, waiting as long as it takes; false once the window's end is
    // closed.
    bool receive(std::span<std::byte> bytes);
    bool send(std::span<const std::byte> bytes);

private:
    HostChannel(long long input, long long output) : m_input(input), m_output(output) {}

    long long m_input; // the platform's descriptor or handle
    long long m_output;
};
