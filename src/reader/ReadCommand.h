#pragma once

#include <functional>
#include <span>
#include <string>
#include <string_view>

// Where the command line writes: its standard output and standard error, in UTF-8.
struct Streams
{
    std::function<void(std::string_view)> out;
    std::function<void(std::string_view)> err;
};

// Runs the command line: parses `arguments` (after the program's name, in UTF-8), chooses and
// opens the key as the window does, reads it once and prints the record. Returns the exit
// status. Nothing goes to standard output unless the key delivered something.
int runReadCommand(std::string_view program, std::span<const char* const> arguments,
                   const Streams& streams);
