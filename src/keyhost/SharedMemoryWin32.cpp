/*
 * Backs the shared memory with a paging-file mapping, named to the child by its handle's number.
 * create() keeps the handle for inheritance and the destructor closes it; open() maps a view,
 * closes the handle and stores -1 as the mark that none is left.
 */
#include "SharedMemory.h"
#include "SystemErrorWin32.h"

#include <charconv>
#include <cstdint>
#include <windows.h>

std::unique_ptr<SharedMemory> SharedMemory::create(std::size_t size, std::string& reason)
{
    // Inheritable, but only a child that lists it among the handles it inherits gets it.
    SECURITY_ATTRIBUTES inheritable{sizeof inheritable, nullptr, TRUE};
    // Widened so that the shift by 32 is defined where size_t has 32 bits; a size of 0x100001000
    // splits into 1 and 0x1000.
    const auto wide = static_cast<std::uint64_t>(size);
    const HANDLE mapping =
        CreateFileMappingW(INVALID_HANDLE_VALUE, &inheritable, PAGE_READWRITE,
                           static_cast<DWORD>(wide >> 32), static_cast<DWORD>(wide), nullptr);
    void* data = mapping != nullptr ? MapViewOfFile(mapping, FILE_MAP_WRITE, 0, 0, size) : nullptr;
    if (data == nullptr) {
        // Asked before CloseHandle, which may change the last error.
        reason = systemErrorText(GetLastError());
        if (mapping != nullptr)
            CloseHandle(mapping);
        return nullptr;
    }
    return std::unique_ptr<SharedMemory>(new SharedMemory(
        static_cast<std::byte*>(data), size, reinterpret_cast<std::intptr_t>(mapping)));
}

std::unique_ptr<SharedMemory> SharedMemory::open(const std::string& handle, std::size_t size)
{
    // Unsigned, as handle() writes it; zero is no mapping's handle, and text after the number is
    // refused.
    std::uintptr_t value = 0;
    const auto [end, error] = std::from_chars(handle.data(), handle.data() + handle.size(), value);
    if (error != std::errc() || end != handle.data() + handle.size() || value == 0)
        return nullptr;
    const auto mapping = reinterpret_cast<HANDLE>(value);
    // A view larger than the mapping fails, so a smaller one is refused here.
    void* data = MapViewOfFile(mapping, FILE_MAP_WRITE, 0, 0, size);
    // The view keeps the mapping alive without its handle.
    CloseHandle(mapping);
    if (data == nullptr)
        return nullptr;
    return std::unique_ptr<SharedMemory>(new SharedMemory(static_cast<std::byte*>(data), size, -1));
}

SharedMemory::~SharedMemory()
{
    UnmapViewOfFile(m_data);
    if (m_handle != -1)
        CloseHandle(reinterpret_cast<HANDLE>(static_cast<std::intptr_t>(m_handle)));
}

std::string SharedMemory::handle() const
{
    return m_handle != -1 ? std::to_string(static_cast<std::uintptr_t>(m_handle)) : std::string();
}
