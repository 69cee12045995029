#include "HostProtocol.h"

namespace hostProtocol {

namespace {

void putWord(std::string& out, std::uint32_t value)
{
    for (int shift = 0; shift < 32; shift += 8)
        out += static_cast<char>((value >> shift) & 0xff);
}

void putLong(std::string& out, std::uint64_t value)
{
    putWord(out, static_cast<std::uint32_t>(value));
    putWord(out, static_cast<std::uint32_t>(value >> 32));
}

// Reads the payload front to back; any read past its end marks the whole payload as bad.
class Reader
{
public:
    explicit Reader(std::string_view payload) : m_rest(payload) {}

    std::uint32_t word()
    {
        if (m_rest.size() < 4) {
            m_bad = true;
            return 0;
        }
        std::uint32_t value = 0;
        for (int i = 3; i >= 0; --i)
            value = (value << 8) | static_cast<unsigned char>(m_rest[i]);
        m_rest.remove_prefix(4);
        return value;
    }

    std::uint64_t longWord()
    {
        const std::uint64_t low = word();
        return low | std::uint64_t(word()) << 32;
    }

    std::string bytes(std::uint32_t count)
    {
        if (m_rest.size() < count) {
            m_bad = true;
            return {};
        }
        std::string value(m_rest.substr(0, count));
        m_rest.remove_prefix(count);
        return value;
    }

    std::string rest()
    {
        std::string value(m_rest);
        m_rest = {};
        return value;
    }

    // True when everything was there and nothing is left over.
    bool complete() const { return !m_bad && m_rest.empty(); }

private:
    std::string_view m_rest;
    bool m_bad = false;
};

} // namespace

std::string frame(Message kind, std::string_view payload)
{
    std::string out;
    out.reserve(headerSize + payload.size());
    putWord(out, static_cast<std::uint32_t>(kind));
    putWord(out, static_cast<std::uint32_t>(payload.size()));
    out += payload;
    return out;
}

std::optional<Header> parseHeader(std::span<const std::byte, headerSize> bytes)
{
    Reader reader(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    const std::uint32_t kind = reader.word();
    const std::uint32_t length = reader.word();
    if (kind < static_cast<std::uint32_t>(Message::Hello) ||
        kind > static_cast<std::uint32_t>(Message::Close) || length > maxPayload)
        return std::nullopt;
    return Header{static_cast<Message>(kind), length};
}

std::string encodeHello()
{
    std::string payload;
    putWord(payload, version);
    return frame(Message::Hello, payload);
}

std::string encodeOpen(const OpenRequest& request)
{
    std::string payload;
    putLong(payload, request.device);
    putLong(payload, request.inode);
    payload += request.path;
    return frame(Message::Open, payload);
}

std::string encodeOpened(const Opened& opened)
{
    std::string payload;
    putWord(payload, static_cast<std::uint32_t>(opened.fault));
    payload += opened.reason;
    return frame(Message::Opened, payload);
}

std::string encodeRead(const ReadRequest& request)
{
    std::string payload;
    putWord(payload, request.serial);
    putWord(payload, static_cast<std::uint32_t>(request.reads.size()));
    for (const KeyRead& read : request.reads) {
        putWord(payload, read.address);
        putWord(payload, static_cast<std::uint32_t>(read.prefill.size()));
        payload += read.prefill;
    }
    return frame(Message::Read, payload);
}

std::string encodeReadDone(const ReadDone& done)
{
    std::string payload;
    putWord(payload, done.serial);
    putWord(payload, done.index);
    putWord(payload, static_cast<std::uint32_t>(done.result));
    putWord(payload, done.overrun);
    payload += done.buffer;
    return frame(Message::ReadDone, payload);
}

std::optional<std::uint32_t> decodeHello(std::string_view payload)
{
    Reader reader(payload);
    const std::uint32_t value = reader.word();
    return reader.complete() ? std::optional(value) : std::nullopt;
}

std::optional<OpenRequest> decodeOpen(std::string_view payload)
{
    Reader reader(payload);
    OpenRequest request;
    request.device = reader.longWord();
    request.inode = reader.longWord();
    request.path = reader.rest();
    // A NUL would end the path early for the loader, which would load another file.
    if (!reader.complete() || request.path.empty() || request.path.find('\0') != std::string::npos)
        return std::nullopt;
    return request;
}

std::optional<Opened> decodeOpened(std::string_view payload)
{
    Reader reader(payload);
    const std::uint32_t fault = reader.word();
    Opened opened{static_cast<OpenFault>(fault), reader.rest()};
    if (!reader.complete() || fault > static_cast<std::uint32_t>(OpenFault::NotTheCheckedFile) ||
        opened.reason.size() > maxReasonSize ||
        (opened.fault == OpenFault::None && !opened.reason.empty()))
        return std::nullopt;
    return opened;
}

std::optional<ReadRequest> decodeRead(std::string_view payload)
{
    Reader reader(payload);
    ReadRequest request;
    request.serial = reader.word();
    const std::uint32_t count = reader.word();
    // Each read takes at least eight bytes, which bounds a garbled count.
    if (count == 0 || count > payload.size() / 8)
        return std::nullopt;
    request.reads.resize(count);
    for (KeyRead& read : request.reads) {
        read.address = reader.word();
        const std::uint32_t size = reader.word();
        if (size == 0 || size > maxReadCount)
            return std::nullopt;
        read.prefill = reader.bytes(size);
    }
    if (!reader.complete())
        return std::nullopt;
    return request;
}

std::optional<ReadDone> decodeReadDone(std::string_view payload)
{
    Reader reader(payload);
    ReadDone done;
    done.serial = reader.word();
    done.index = reader.word();
    done.result = static_cast<std::int32_t>(reader.word());
    done.overrun = reader.word();
    done.buffer = reader.rest();
    if (!reader.complete() || done.overrun > guardSize || done.buffer.empty() ||
        done.buffer.size() > maxReadCount)
        return std::nullopt;
    return done;
}

std::optional<Request> decodeRequest(const Header& header, std::string_view payload)
{
    switch (header.kind) {
    case Message::Open:
        if (std::optional<OpenRequest> open = decodeOpen(payload))
            return Request(std::move(*open));
        break;
    case Message::Read:
        if (std::optional<ReadRequest> read = decodeRead(payload))
            return Request(std::move(*read));
        break;
    case Message::Close:
        if (payload.empty())
            return Request(CloseRequest{});
        break;
    case Message::Hello:
    case Message::Opened:
    case Message::ReadDone:
        break;
    }
    return std::nullopt;
}

} // namespace hostProtocol
