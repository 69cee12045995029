/*
 * Turns the record layout into read requests and later hands their outcomes back in that same
 * order.
 */
#include "RecordReads.h"

#include "RecordLayout.h"

#include <cstring>

std::vector<hostProtocol::KeyRead> recordReadRequests()
{
    std::vector<hostProtocol::KeyRead> reads;
    for (const GroupRead& read : recordLayout) {
        const BufferShape shape = shapeOf(read.buffer);
        reads.push_back({static_cast<std::uint32_t>(read.address),
                         std::string(shape.pattern.substr(shape.readOffset,
                                                          static_cast<std::size_t>(read.count)))});
    }
    return reads;
}

bool DeliveredReads::read(std::int32_t, std::int32_t count, char* buffer)
{
    if (m_next >= m_delivered.size())
        return false;
    // The entry is used up even when this read then fails, so the next call still meets its own
    // outcome; the address plays no part.
    const std::optional<std::string>& delivered = m_delivered[m_next++];
    if (!delivered || count <= 0 || delivered->size() != static_cast<std::size_t>(count))
        return false;
    std::memcpy(buffer, delivered->data(), delivered->size());
    return true;
}
