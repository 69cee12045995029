#pragma once

#include "DriverFault.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

// Why a key driver served through a host gave no key, as the window reports it: which driver,
// what happened, at which step, and the limit of a step that took too long. Every text the
// user reads about a driver's host comes from describe().
struct HostFault
{
    enum class Kind
    {
        Unusable,        // the host refused the driver: loadFault says why, detail is the
                         // loader's reason as the host gave it, quoted (HostText.h)
        Replaced,        // the file the host loaded is not the one the window identified
        UntrustedDriver, // the installed driver fails the ownership check; detail says why
        UntrustedHost,   // the host program fails it, or is missing; detail says why
        NotStarted,      // the host program could not be started; detail is the reason
        TimedOut,        // no answer within the step's limit; the host was ended
        Ended,           // the host ended by itself; detail says how
        Overrun,         // the driver wrote past a read's buffer; detail says where
        Garbled,         // the host sent what it must not
    };

    enum class Step
    {
        Start,
        Open,
        Read,
        Close,
    };

    Kind kind = Kind::Unusable;
    Step step = Step::Start;
    std::filesystem::path driver; // the driver, or for UntrustedHost the host program
    std::string detail;
    std::chrono::milliseconds limit{}; // the step's limit (HostLimits.h), for TimedOut
    DriverFault loadFault = DriverFault::None;

    // A fault that a fresh host would meet again: the window stops trying, and runs as with no
    // key, rather than repeating the message at every read.
    bool lasting() const
    {
        return kind == Kind::Unusable || kind == Kind::Replaced || kind == Kind::UntrustedDriver ||
               kind == Kind::UntrustedHost || kind == Kind::NotStarted;
    }

    bool operator==(const HostFault&) const = default;
};

// What happened, and what the user can do about it.
std::string describeCause(const HostFault& fault);

// The message the window shows for `fault`: its cause, and how the window goes on.
std::string describe(const HostFault& fault);

// Where a driver wrote past a read's buffer, for an Overrun's detail: `bytes` past the `asked`
// at key address `address`, as the guard after the buffer measured them. A guard changed
// through to its end says only that the driver wrote at least that far.
std::string overrunPlace(std::uint32_t bytes, std::size_t asked, std::uint32_t address);
