#pragma once

#include "HostProtocol.h"
#include "KeyMemory.h"

#include <optional>
#include <string>
#include <vector>

// The read command's ten key reads as one request to a key host, and their outcome served back
// to the record reader.

// The reads of the record layout, in order, each with the bytes its buffer holds right before
// the read: the driver sees them as it would in the window's own process.
std::vector<hostProtocol::KeyRead> recordReadRequests();

// Key memory that answers the reader's reads, one after the other, with what a host delivered
// for the same reads: a read delivered is copied into the buffer, any other leaves the buffer
// as it was and reports the read failed, as a failed read does.
class DeliveredReads : public KeyMemory
{
public:
    explicit DeliveredReads(std::vector<std::optional<std::string>> delivered)
        : m_delivered(std::move(delivered))
    {
    }

    bool read(std::int32_t address, std::int32_t count, char* buffer) override;

private:
    std::vector<std::optional<std::string>> m_delivered;
    std::size_t m_next = 0;
};
