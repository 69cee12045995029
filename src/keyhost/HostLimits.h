#pragma once

#include <chrono>

// How long the window waits for a key host. A healthy driver answers in milliseconds; each
// limit is far above that and far below what an operator takes for a frozen program. Every
// limit runs on the window's own clock, from what it sent and received: nothing the host says
// moves one.
namespace hostLimits {

using namespace std::chrono_literals;

// From starting the host to its first word. Not the driver's time: a fresh Wine prefix alone
// takes seconds, so this only stops a host that never comes up at all.
inline constexpr std::chrono::milliseconds start = 60s;

// tesmarin_key_open: loading the library, its constructors and the open call together.
inline constexpr std::chrono::milliseconds open = 5s;

// Each tesmarin_key_read: the first counted from the read command's start, each later one from
// when the answer to the one before it came.
inline constexpr std::chrono::milliseconds read = 2s;

// tesmarin_key_close as the program ends: short, since the window is already gone and the
// whole shutdown must stay within a second.
inline constexpr std::chrono::milliseconds close = 500ms;

} // namespace hostLimits
