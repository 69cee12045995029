#pragma once

#include <cstddef>
#include <memory>
#include <span>
#include <string>

// Memory that the window and its key host both map: the window makes it, its host inherits it
// and finds it by the text that handle() gives, passed on the host's command line. Each
// platform fills this in a file of its own (SharedMemoryPosix.cpp, SharedMemoryWin32.cpp).
class SharedMemory
{
public:
    // Fresh memory of `size` bytes, all zero, that no process inherits yet; nullptr and the
    // system's explanation in `reason` on failure.
    static std::unique_ptr<SharedMemory> create(std::size_t size, std::string& reason);
    // The memory that `handle` names in a process that inherited it; nullptr when it names
    // none, or less than `size` bytes. Keeps no handle open.
    static std::unique_ptr<SharedMemory> open(const std::string& handle, std::size_t size);

    SharedMemory(const SharedMemory&) = delete;
    SharedMemory& operator=(const SharedMemory&) = delete;
    ~SharedMemory();

    std::span<std::byte> bytes() const { return {m_data, m_size}; }

    // The descriptor or handle that a child inherits, as a number in text; empty in the
    // process that opened the memory.
    std::string handle() const;
    // The same, as the system has it, for the platform's inheritance.
    long long nativeHandle() const { return m_handle; }

private:
    SharedMemory(std::byte* data, std::size_t size, long long handle)
        : m_data(data), m_size(size), m_handle(handle)
    {
    }

    std::byte* m_data;
    std::size_t m_size;
    long long m_handle; // -1 once the memory is mapped and its handle closed
};
