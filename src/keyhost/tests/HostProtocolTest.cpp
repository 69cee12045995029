#include "HostProtocol.h"

#include <array>
#include <cstring>
#include <gtest/gtest.h>

namespace {

using namespace hostProtocol;

// The payload of a whole frame, after checking that its header says `kind` and its length.
std::string payloadOf(const std::string& message, Message kind)
{
    EXPECT_GE(message.size(), headerSize);
    std::array<std::byte, headerSize> header;
    std::memcpy(header.data(), message.data(), headerSize);
    const std::optional<Header> parsed = parseHeader(header);
    EXPECT_TRUE(parsed);
    if (!parsed)
        return {};
    EXPECT_EQ(parsed->kind, kind);
    EXPECT_EQ(parsed->length, message.size() - headerSize);
    return message.substr(headerSize);
}

TEST(HostProtocol, ReadsComeBackAsSent)
{
    const std::vector<KeyRead> reads{{10, std::string("     ", 5)},
                                     {55, std::string(10, ' ')},
                                     {0xffffffffu, std::string("\0\xff", 2)}};
    EXPECT_EQ(decodeRead(payloadOf(encodeRead(reads), Message::Read)), reads);

    const Opened opened{4, "The key driver /x cannot be used: it does not export it."};
    EXPECT_EQ(decodeOpened(payloadOf(encodeOpened(opened), Message::Opened)), opened);

    EXPECT_EQ(decodeHello(payloadOf(encodeHello(), Message::Hello)), version);
    EXPECT_EQ(payloadOf(encodeOpen("/opt/vendor/keydriver.so"), Message::Open),
              "/opt/vendor/keydriver.so");
}

struct GarbledHeader
{
    const char* name;
    std::array<unsigned char, headerSize> bytes;
};

void PrintTo(const GarbledHeader& header, std::ostream* out)
{
    *out << header.name;
}

class HostProtocolHeader : public testing::TestWithParam<GarbledHeader>
{
};

TEST_P(HostProtocolHeader, IsRefused)
{
    std::array<std::byte, headerSize> header;
    std::memcpy(header.data(), GetParam().bytes.data(), headerSize);
    EXPECT_FALSE(parseHeader(header));
}

INSTANTIATE_TEST_SUITE_P(
    Garbled, HostProtocolHeader,
    testing::Values(GarbledHeader{"kindZero", {0, 0, 0, 0, 0, 0, 0, 0}},
                    GarbledHeader{"kindPastTheLast", {7, 0, 0, 0, 0, 0, 0, 0}},
                    GarbledHeader{"lengthPastTheLimit", {5, 0, 0, 0, 1, 0, 16, 0}},
                    GarbledHeader{"lengthAllOnes", {2, 0, 0, 0, 0xff, 0xff, 0xff, 0xff}}),
    [](const testing::TestParamInfo<GarbledHeader>& info) { return info.param.name; });

struct GarbledRead
{
    const char* name;
    std::string payload;
};

void PrintTo(const GarbledRead& read, std::ostream* out)
{
    *out << read.name;
}

class HostProtocolRead : public testing::TestWithParam<GarbledRead>
{
};

TEST_P(HostProtocolRead, IsRefused)
{
    EXPECT_FALSE(decodeRead(GetParam().payload));
}

std::string words(std::initializer_list<std::uint32_t> values)
{
    std::string out;
    for (std::uint32_t value : values)
        for (int shift = 0; shift < 32; shift += 8)
            out += static_cast<char>((value >> shift) & 0xff);
    return out;
}

INSTANTIATE_TEST_SUITE_P(
    Garbled, HostProtocolRead,
    testing::Values(GarbledRead{"empty", ""}, GarbledRead{"countWithoutReads", words({1})},
                    GarbledRead{"hugeCount", words({0x40000000, 10, 1}) + " "},
                    GarbledRead{"shortPrefill", words({1, 10, 5}) + "  "},
                    GarbledRead{"bytesLeftOver", words({1, 10, 2}) + "   "},
                    GarbledRead{"zeroCount", words({1, 10, 0})},
                    GarbledRead{"countPastTheLimit", words({1, 10, maxReadCount + 1}) +
                                                         std::string(maxReadCount + 1, ' ')}),
    [](const testing::TestParamInfo<GarbledRead>& info) { return info.param.name; });

} // namespace
