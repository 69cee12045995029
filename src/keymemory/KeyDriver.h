#pragma once

#include "DriverFault.h"
#include "DriverLibrary.h"
#include "KeyMemory.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <tesmarin/keydriver.h>

// A key read through a vendor's key driver library (include/tesmarin/keydriver.h).
//
// The driver is loaded once, from the path given and nowhere else, and closed when this object
// goes. A read hands the driver a buffer of exactly `count` bytes holding the caller's
// pre-filled bytes, and takes its content back only when the driver reports success: a driver
// cannot write past what was asked for, and a failed read leaves the caller's blanks.
class KeyDriver : public KeyMemory
{
public:
    struct Loaded
    {
        std::unique_ptr<KeyDriver> driver; // null unless fault is None
        DriverFault fault = DriverFault::None;
        std::string message; // names the path and the reason; empty unless there is a fault
        std::string reason;  // the reason alone, as the message gives it
    };

    // Loads the driver at `path`, made full by the platform's own rules first (findDriverFile).
    static Loaded load(const std::filesystem::path& path);

    KeyDriver(const KeyDriver&) = delete;
    KeyDriver& operator=(const KeyDriver&) = delete;
    ~KeyDriver() override;

    // The full path the driver was loaded from.
    const std::filesystem::path& path() const noexcept { return m_path; }

    // True when the driver reports success.
    bool read(std::int32_t address, std::int32_t count, char* buffer) noexcept override;

    // Calls the driver's read on `buffer` itself and returns what the driver returns. The
    // caller owns the buffer's size and whatever it keeps after it; the key host puts guard
    // bytes there.
    int readInto(std::uint32_t address, std::uint32_t count, std::uint8_t* buffer) noexcept
    {
        return m_read(address, count, buffer);
    }

    // An address in the driver's library, by which to find the file it was loaded from.
    const void* address() const noexcept { return reinterpret_cast<const void*>(m_read); }

private:
    using ReadFunction = decltype(&tesmarin_key_read);
    using CloseFunction = decltype(&tesmarin_key_close);

    KeyDriver(std::filesystem::path path, std::unique_ptr<DriverLibrary> library, ReadFunction read,
              CloseFunction close);

    std::filesystem::path m_path;
    std::unique_ptr<DriverLibrary> m_library;
    ReadFunction m_read;
    CloseFunction m_close;
};
