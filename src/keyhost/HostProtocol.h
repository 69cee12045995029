#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// The messages between the window and its key host, over one byte stream each way. Every
// message is a frame: its kind and its payload's length (each four bytes, little-endian), then
// the payload. The host speaks first (Hello); then each request gets its answer in order. A
// Read's outcomes go into the memory the two share (ReadJournal.h), each as soon as its read
// returns, so that the window knows how far a driver got before it stopped answering; ReadsDone
// says that all of them are there.
namespace hostProtocol {

inline constexpr std::uint32_t version = 2;

enum class Message : std::uint32_t
{
    Hello = 1, // host -> window: the protocol version; the host is up, the driver not loaded
    Open,      // window -> host: the driver's path (UTF-8); the host loads and opens it
    Opened,    // host -> window: the load's fault (KeyDriver::Fault, 0 for none) and message
    Read,      // window -> host: key reads, done one after the other
    ReadsDone, // host -> window: every read's outcome is in the journal
    Close,     // window -> host: close the driver and end; the host's end is the answer
};

inline constexpr std::size_t headerSize = 8;

// Larger than any request the window makes; a length above it means the stream is garbled.
inline constexpr std::uint32_t maxPayload = 1u << 20;
inline constexpr std::uint32_t maxReadCount = 1u << 16;

// The memory shared for the journal: room for any Read that fits in maxPayload, whose reads
// take eight bytes each in the request and sixteen in the journal.
inline constexpr std::size_t journalSize = 8 + 2 * std::size_t(maxPayload);

// Bytes after each read's buffer that the host fills with a known pattern and checks after the
// read: a driver that writes past `count` changes them. Larger than a page, so that an overrun
// of a page is still caught whole rather than spilling into the host's heap.
inline constexpr std::size_t guardSize = 8192;

struct Header
{
    Message kind;
    std::uint32_t length;
};

// One key read: the bytes the driver's buffer holds before the read are `prefill`, whose size
// is the read's count.
struct KeyRead
{
    std::uint32_t address = 0;
    std::string prefill;

    bool operator==(const KeyRead&) const = default;
};

// What one key read gave back, as the journal holds it.
struct ReadDone
{
    std::int32_t result = -1;  // the driver's return value; 0 is success
    std::uint32_t overrun = 0; // bytes past the buffer that the driver changed
    std::string buffer;        // the buffer after the read, as long as the prefill

    bool operator==(const ReadDone&) const = default;
};

struct Opened
{
    std::int32_t fault = 0; // KeyDriver::Fault
    std::string message;    // the loader's message when there is a fault

    bool operator==(const Opened&) const = default;
};

// A whole frame: header and payload.
std::string frame(Message kind, std::string_view payload = {});

// The header at the start of `bytes` (headerSize of them); nullopt for an unknown kind or a
// length above maxPayload.
std::optional<Header> parseHeader(std::span<const std::byte, headerSize> bytes);

std::string encodeHello();
std::string encodeOpen(std::string_view driverPath);
std::string encodeOpened(const Opened& opened);
std::string encodeRead(std::span<const KeyRead> reads);

// Payload decoders: nullopt when the payload does not hold exactly what its kind says.
std::optional<std::uint32_t> decodeHello(std::string_view payload);
std::optional<Opened> decodeOpened(std::string_view payload);
std::optional<std::vector<KeyRead>> decodeRead(std::string_view payload);

} // namespace hostProtocol
