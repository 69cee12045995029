#pragma once

#include <filesystem>
#include <string>
#include <string_view>

// Why a key driver could not be used, as its loader finds it. The loader runs in the key host;
// the window learns the fault from there and words it here, in the user's language.
enum class DriverFault
{
    None,
    Missing,        // nothing at the path
    NotALibrary,    // the platform's loader refused the file
    NotADriver,     // no tesmarin_key_driver_abi
    WrongInterface, // tesmarin_key_driver_abi names another version
    NoRead,         // no tesmarin_key_read
    OpenFailed,     // tesmarin_key_open returned non-zero
};

// The message for `fault` of the driver at `path`: the path, the loader's `reason`, and what
// the user can do about it.
std::string describeDriverFault(DriverFault fault, const std::filesystem::path& path,
                                std::string_view reason);
