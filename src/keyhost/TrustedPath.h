#pragma once

#include <filesystem>
#include <optional>
#include <string>

// Whether a file that the program runs without being told to (the driver installed beside it,
// and the key host) can be trusted: the file and every folder above it belong to root or to
// the user, and no one else can write to them, as OpenSSH checks the files it trusts. nullopt
// when it can; otherwise why not, as the end of a sentence.
std::optional<std::string> whyNotTrusted(const std::filesystem::path& file);
