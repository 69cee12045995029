#pragma once

#include "CheckedFile.h"

#include <filesystem>
#include <string>
#include <variant>

enum class Trust
{
    // The file and every folder on the way to it, the folders that links lead through included,
    // belong to root or to the user, and no one else can write to them, as OpenSSH checks the
    // files it trusts. For what the program runs without being told to: the key host, and the
    // driver installed beside the program.
    Required,
    // The path is only followed to its file: a driver that the user named is the user's choice.
    Named,
};

// Follows `file` one name at a time from the root, links by what they hold, and opens the file
// it leads to, so that what is checked is what is then used. A relative path starts from the
// working folder. Links are allowed (on Debian /bin and /lib are links), at most 40 of them.
// The checked file, or why the path fails, as the end of a sentence.
std::variant<CheckedFile, std::string> checkFile(const std::filesystem::path& file, Trust trust);
