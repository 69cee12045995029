#pragma once

#include "Language.h"
#include "MessageId.h"

#include <cstdint>
#include <optional>
#include <string>

// How a key host ended, as the end of a sentence in `language`, from what the system reports
// of its end: "exited with status 0", "was ended by signal 11 (Segmentation fault)", "ended
// with exception code 0xC0000005 (access violation)". A signal or an exception code is named
// in the user's language, from the message catalogue; one that the catalogue does not name is
// given by its number alone. Each platform fills this in a file of its own
// (HostEndingPosix.cpp, HostEndingWin32.cpp).
#ifdef _WIN32
// `code` is the process's exit code.
std::string describeExitCode(std::uint32_t code, Language language);
#else
// `status` is a wait status, as waitpid() gives it.
std::string describeWaitStatus(int status, Language language);

// The catalogue's name for `signal`, for the signals a host may plausibly end by; nullopt for
// any other.
std::optional<MessageId> signalName(int signal);
#endif
