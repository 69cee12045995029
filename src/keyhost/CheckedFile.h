#pragma once

#include "FileIdentity.h"

// A file that passed the trust check (TrustedPath.h), held open by an O_PATH descriptor: whatever
// becomes of its path afterwards, the descriptor still names the file that was checked, and the
// program runs that one (execveat on the descriptor).
class CheckedFile
{
public:
    // Takes `descriptor`, which refers to the file `identity` describes.
    CheckedFile(int descriptor, FileIdentity identity) noexcept;
    CheckedFile(CheckedFile&& other) noexcept;
    CheckedFile& operator=(CheckedFile&& other) noexcept;
    CheckedFile(const CheckedFile&) = delete;
    CheckedFile& operator=(const CheckedFile&) = delete;
    ~CheckedFile();

    // Closed on exec.
    int descriptor() const noexcept { return m_descriptor; }
    const FileIdentity& identity() const noexcept { return m_identity; }

private:
    int m_descriptor;
    FileIdentity m_identity;
};
