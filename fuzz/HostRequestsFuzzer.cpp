// The key host's reading of the window's requests, from any bytes: each frame is refused or
// taken as exactly the request it encodes, which encodes back to the same bytes.
//
// Input layout: the window's bytes as the host receives them, frame after frame; the host stops
// at the first that is no request, as it ends there.

#include "HostProtocol.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

void check(bool holds, const char* rule)
{
    if (!holds) {
        std::fprintf(stderr, "the host broke a rule: %s\n", rule);
        std::abort();
    }
}

std::string encoded(const hostProtocol::Request& request)
{
    if (const auto* open = std::get_if<hostProtocol::OpenRequest>(&request))
        return hostProtocol::encodeOpen(*open);
    if (const auto* read = std::get_if<hostProtocol::ReadRequest>(&request))
        return hostProtocol::encodeRead(*read);
    return hostProtocol::frame(hostProtocol::Message::Close);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string_view rest(reinterpret_cast<const char*>(data), size);
    while (rest.size() >= hostProtocol::headerSize) {
        std::array<std::byte, hostProtocol::headerSize> header;
        std::memcpy(header.data(), rest.data(), header.size());
        const std::optional<hostProtocol::Header> parsed = hostProtocol::parseHeader(header);
        if (!parsed || parsed->length > rest.size() - hostProtocol::headerSize)
            return 0;
        const std::string_view frame = rest.substr(0, hostProtocol::headerSize + parsed->length);
        rest.remove_prefix(frame.size());
        const std::optional<hostProtocol::Request> request =
            hostProtocol::decodeRequest(*parsed, frame.substr(hostProtocol::headerSize));
        if (!request)
            return 0;
        check(encoded(*request) == frame, "a request is exactly what its bytes encode");
        if (const auto* open = std::get_if<hostProtocol::OpenRequest>(&*request))
            check(!open->path.empty() && open->path.find('\0') == std::string::npos,
                  "a driver's path is whole");
        if (const auto* read = std::get_if<hostProtocol::ReadRequest>(&*request)) {
            check(!read->reads.empty(), "a read command has reads");
            for (const hostProtocol::KeyRead& one : read->reads)
                check(!one.prefill.empty() && one.prefill.size() <= hostProtocol::maxReadCount,
                      "each read's count is within the bound");
        }
    }
    return 0;
}
