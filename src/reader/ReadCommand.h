#pragma once

#include "OutputFault.h"

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

// Where the command line writes: its standard output and standard error, in UTF-8. `out` is
// called at most once, with all that the command prints there, and returns why not all of it
// reached the output, if so.
struct Streams
{
    std::function<std::optional<OutputFault>(std::string_view)> out;
    std::function<void(std::string_view)> err;
};

// Runs the command line: parses `arguments` (after the program's name, in UTF-8), chooses and
// opens the key as the window does, reads it once and prints the record. Returns the exit
// status. Nothing goes to standard output unless the key delivered something; what cannot be
// written there is reported on standard error, whatever was asked.
int runReadCommand(std::string_view program, std::span<const char* const> arguments,
                   const Streams& streams);
