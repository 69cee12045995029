#pragma once

// Opens each of the standard descriptors 0 to 2 that the program was started without on
// /dev/null, before anything else is opened: otherwise the next descriptor made, the key host's
// channel say, takes its number and is then handed on as standard input or output. Each is
// opened for the other direction than its use (standard input for writing, standard output and
// error for reading), so that using it fails as using a closed one would, and output that cannot
// be written is still noticed. Call it first thing in main.
void claimStandardDescriptors() noexcept;
