#pragma once

#include <cstdint>

// The key's data memory, as the window sees it. A driver for a real hardware key
// implements this interface; the window never learns which one it talks to.
class KeyMemory
{
public:
    virtual ~KeyMemory() = default;

    // Copies `count` bytes of key memory, starting at key address `address`, to `buffer`.
    // Must return normally in every case, write no more than `count` bytes and leave the
    // bytes it does not deliver as they were: callers pre-fill the buffer and rely on that.
    // Returns true when the key delivered every byte asked; a read of no bytes, or from a
    // negative address, asks for nothing a key holds and returns false. The window shows what
    // the buffer holds either way; a program that reports on the key tells the two apart.
    virtual bool read(std::int32_t address, std::int32_t count, char* buffer) = 0;
};
