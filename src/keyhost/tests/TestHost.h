#pragma once

#include "HostProcess.h"

#ifndef _WIN32
#include "TrustedPath.h"

#include <stdexcept>
#endif

// The program at `path` as the window starts a key host from it: on Linux once it has passed
// the trust check, as the build tree of a checkout that only its owner can write does.
#ifdef _WIN32
inline HostProgram testHost(const std::filesystem::path& path)
{
    return path;
}
#else
inline HostProgram testHost(const std::filesystem::path& path,
                            Containment containment = Containment::Namespace)
{
    std::variant<CheckedFile, std::string> checked = checkFile(path, Trust::Required);
    if (const std::string* why = std::get_if<std::string>(&checked))
        throw std::runtime_error("the key host is not trusted: " + *why);
    return {std::get<CheckedFile>(std::move(checked)), containment};
}
#endif
