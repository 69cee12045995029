#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

// The messages between the window and its key host, over one byte stream each way. Every
// message is a frame: its kind and its payload's length (each four bytes, little-endian), then
// the payload. The host speaks first (Hello); then each request gets its answers in order: an
// Open one Opened, a Read one ReadDone for each of its reads, sent as soon as that read
// returns, so that the window knows how far a driver got before it stopped answering.
//
// The host runs a vendor's driver, which can write on the host's end of the stream too: the
// window takes nothing it did not ask for, and bounds every length by what it asked.
namespace hostProtocol {

inline constexpr std::uint32_t version = 3;

enum class Message : std::uint32_t
{
    Hello = 1, // host -> window: the protocol version; the host is up, the driver not loaded
    Open,      // window -> host: the driver's identity (DriverIdentity.h); load and open it
    Opened,    // host -> window: the load's fault (OpenFault) and the loader's reason
    Read,      // window -> host: key reads, done one after the other
    ReadDone,  // host -> window: one key read's outcome
    Close,     // window -> host: close the driver and end; the host's end is the answer
};

inline constexpr std::size_t headerSize = 8;

// Larger than any request the window makes; a length above it means the stream is garbled.
inline constexpr std::uint32_t maxPayload = 1u << 20;
inline constexpr std::uint32_t maxReadCount = 1u << 16;

// The longest loader's reason the host sends: it cuts longer ones, and the window refuses an
// Opened that carries more.
inline constexpr std::uint32_t maxReasonSize = 2048;

// Bytes after each read's buffer that the host fills with a known pattern and checks after the
// read: a driver that writes past `count` changes them. Larger than a page, so that an overrun
// of a page is still caught whole; an overrun that changes all of them is reported as at least
// this many bytes, since the host cannot tell how much further it went.
inline constexpr std::size_t guardSize = 8192;

// Why the host did not open the driver: the loader's faults (DriverFault, by the same
// numbers), and the one the host adds after loading.
enum class OpenFault : std::uint32_t
{
    None,
    Missing,
    NotALibrary,
    NotADriver,
    WrongInterface,
    NoRead,
    OpenFailed,
    NotTheCheckedFile, // the file loaded is not the one the window identified
};

struct Header
{
    Message kind;
    std::uint32_t length;
};

// The driver to open: its resolved path, and the device and inode of the file the window
// checked there (both 0 where the platform has none to compare).
struct OpenRequest
{
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::string path; // UTF-8

    bool operator==(const OpenRequest&) const = default;
};

struct Opened
{
    OpenFault fault = OpenFault::None;
    std::string reason; // the loader's words when there is a fault, at most maxReasonSize bytes

    bool operator==(const Opened&) const = default;
};

// One key read: the bytes the driver's buffer holds before the read are `prefill`, whose size
// is the read's count.
struct KeyRead
{
    std::uint32_t address = 0;
    std::string prefill;

    bool operator==(const KeyRead&) const = default;
};

// A read command: its reads, and the number the window gave it, which every answer repeats so
// that an answer to another command is told apart.
struct ReadRequest
{
    std::uint32_t serial = 0;
    std::vector<KeyRead> reads;

    bool operator==(const ReadRequest&) const = default;
};

// The window's last word to the host: close the driver and end.
struct CloseRequest
{
    bool operator==(const CloseRequest&) const = default;
};

// What the host may be asked.
using Request = std::variant<OpenRequest, ReadRequest, CloseRequest>;

// What one key read gave back.
struct ReadDone
{
    std::uint32_t serial = 0;  // the command's
    std::uint32_t index = 0;   // the read's place in the command
    std::int32_t result = -1;  // the driver's return value; 0 is success
    std::uint32_t overrun = 0; // bytes past the buffer that the driver changed, up to guardSize
    std::string buffer;        // the buffer after the read, as long as the prefill

    bool operator==(const ReadDone&) const = default;
};

// The bytes of a ReadDone before its buffer.
inline constexpr std::uint32_t readDoneHeadSize = 16;

// A whole frame: header and payload.
std::string frame(Message kind, std::string_view payload = {});

// The header at the start of `bytes` (headerSize of them); nullopt for an unknown kind or a
// length above maxPayload.
std::optional<Header> parseHeader(std::span<const std::byte, headerSize> bytes);

std::string encodeHello();
std::string encodeOpen(const OpenRequest& request);
std::string encodeOpened(const Opened& opened);
std::string encodeRead(const ReadRequest& request);
std::string encodeReadDone(const ReadDone& done);

// Payload decoders: nullopt when the payload does not hold exactly what its kind says.
std::optional<std::uint32_t> decodeHello(std::string_view payload);
std::optional<OpenRequest> decodeOpen(std::string_view payload);
std::optional<Opened> decodeOpened(std::string_view payload);
std::optional<ReadRequest> decodeRead(std::string_view payload);
std::optional<ReadDone> decodeReadDone(std::string_view payload);

// The host's reading of a frame from the window: a request whose payload holds exactly what its
// kind says; nullopt for anything else, a kind that only the host sends among them.
std::optional<Request> decodeRequest(const Header& header, std::string_view payload);

} // namespace hostProtocol
