/*
 * Lays a result table and the read buffers over shared memory and moves outcomes through it.
 * over() fixes the offsets from the caller's own reads, clear() resets the count, record() writes
 * an outcome and then raises the count, and outcome() and finishedAt() are for indexes below what
 * finished() returns. The release store and acquire load of the count make an outcome visible
 * before its number is.
 */
#include "ReadJournal.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>

namespace {

constexpr std::size_t headSize = 8;
constexpr std::size_t entrySize = 16;

// The count of finished reads, which both processes reach at once: the host stores it after
// each outcome, the window loads it before reading one.
std::atomic_ref<std::uint32_t> finishedCount(std::span<std::byte> memory)
{
    return std::atomic_ref<std::uint32_t>(*reinterpret_cast<std::uint32_t*>(memory.data()));
}

template <class Value> void put(std::byte* at, Value value)
{
    std::memcpy(at, &value, sizeof value);
}

template <class Value> Value get(const std::byte* at)
{
    Value value;
    std::memcpy(&value, at, sizeof value);
    return value;
}

} // namespace

std::optional<ReadJournal> ReadJournal::over(std::span<std::byte> memory,
                                             std::span<const hostProtocol::KeyRead> reads)
{
    static_assert(std::atomic_ref<std::uint32_t>::is_always_lock_free,
                  "the count is shared between processes, which only a lock-free atomic can be");
    // The head is checked before it is subtracted, and the room is divided instead of the number
    // of reads multiplied, so neither step can wrap.
    if (reinterpret_cast<std::uintptr_t>(memory.data()) %
                std::atomic_ref<std::uint32_t>::required_alignment !=
            0 ||
        memory.size() < headSize || (memory.size() - headSize) / entrySize < reads.size())
        return std::nullopt;
    std::vector<Buffer> buffers;
    buffers.reserve(reads.size());
    // Two reads of 4 and 6 bytes: the table ends at 8 + 32 = 40, the buffers start at 40 and 44,
    // and 50 bytes are needed.
    std::size_t offset = headSize + entrySize * reads.size();
    for (const hostProtocol::KeyRead& read : reads) {
        if (read.prefill.size() > memory.size() - offset)
            return std::nullopt;
        buffers.push_back({offset, read.prefill.size()});
        offset += read.prefill.size();
    }
    return ReadJournal(memory, std::move(buffers));
}

std::byte* ReadJournal::entry(std::size_t index) const
{
    return m_memory.data() + headSize + entrySize * index;
}

void ReadJournal::record(std::size_t index, const hostProtocol::ReadDone& done,
                         Clock::time_point finished)
{
    const Buffer& buffer = m_buffers[index];
    std::byte* at = entry(index);
    put(at, done.result);
    put(at + 4, done.overrun);
    put(at + 8, static_cast<std::int64_t>(finished.time_since_epoch().count()));
    // A buffer shorter than its room leaves the rest of it as it was; a longer one is cut, so the
    // next read's bytes stay intact.
    std::memcpy(m_memory.data() + buffer.offset, done.buffer.data(),
                std::min(buffer.count, done.buffer.size()));
    finishedCount(m_memory).store(static_cast<std::uint32_t>(index + 1), std::memory_order_release);
}

void ReadJournal::clear()
{
    finishedCount(m_memory).store(0, std::memory_order_release);
}

std::size_t ReadJournal::finished() const
{
    // The shared count may hold any number; capped, it cannot lead outcome() past the buffers.
    return std::min<std::size_t>(finishedCount(m_memory).load(std::memory_order_acquire),
                                 m_buffers.size());
}

hostProtocol::ReadDone ReadJournal::outcome(std::size_t index) const
{
    const Buffer& buffer = m_buffers[index];
    const std::byte* at = entry(index);
    hostProtocol::ReadDone done;
    done.result = get<std::int32_t>(at);
    done.overrun = get<std::uint32_t>(at + 4);
    done.buffer.assign(reinterpret_cast<const char*>(m_memory.data() + buffer.offset),
                       buffer.count);
    return done;
}

ReadJournal::Clock::time_point ReadJournal::finishedAt(std::size_t index,
                                                       Clock::time_point notBefore) const
{
    const Clock::time_point said{Clock::duration(get<std::int64_t>(entry(index) + 8))};
    // clamp needs an upper bound no lower than its lower one: with notBefore at 100 and now at 90,
    // both become 100.
    return std::clamp(said, notBefore, std::max(notBefore, Clock::now()));
}
