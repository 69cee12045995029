#pragma once

#include "OutputFault.h"

#include <optional>
#include <string_view>

// Makes a write to a pipe whose reader has ended fail, so that it is reported, rather than end
// the program silently through SIGPIPE.
void reportBrokenPipes();

// Writes all of `text` to standard output, then closes it, so that a fault the system reports
// only on closing is seen too. Returns why not all of it reached the output, if so.
std::optional<OutputFault> writeOutput(std::string_view text);

// Writes `text` to standard error, as much of it as the error output takes.
void writeError(std::string_view text);
