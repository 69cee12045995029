#pragma once

#include <string>
#include <vector>

// The arguments the program was started with, after its own name, in UTF-8. They are read from
// the system's UTF-16 command line: the C runtime's narrow arguments are in the ANSI code page
// and lose every character outside it.
std::vector<std::string> programArguments();
