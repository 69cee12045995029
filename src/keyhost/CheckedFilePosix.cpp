/*
 * Hands one descriptor from object to object by moves, leaving -1 in the source of a move
 * construction, so that a single destructor closes it.
 */
#include "CheckedFile.h"

#include <unistd.h>
#include <utility>

CheckedFile::CheckedFile(int descriptor, FileIdentity identity) noexcept
    : m_descriptor(descriptor), m_identity(std::move(identity))
{
}

CheckedFile::CheckedFile(CheckedFile&& other) noexcept
    : m_descriptor(std::exchange(other.m_descriptor, -1)), m_identity(std::move(other.m_identity))
{
}

CheckedFile& CheckedFile::operator=(CheckedFile&& other) noexcept
{
    // The old descriptor goes to `other`, whose destructor closes it.
    std::swap(m_descriptor, other.m_descriptor);
    std::swap(m_identity, other.m_identity);
    return *this;
}

CheckedFile::~CheckedFile()
{
    if (m_descriptor >= 0)
        ::close(m_descriptor);
}
