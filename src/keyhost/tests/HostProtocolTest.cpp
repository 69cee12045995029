/*
 * Checks the framed messages that pass between the window and its key host: good ones must survive
 * the trip and bad ones must be refused. Round trips go from an encoder through payloadOf, which
 * checks and strips the header, into the matching decoder. Garbled headers must stop at
 * parseHeader, while garbled payloads go straight to the decoder of their kind, so a failure
 * points at one layer. Those payloads are built by hand, without the encoders.
 */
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
    // The ASSERT macros return nothing, so they cannot end a function that returns a string; this
    // return keeps the empty optional from being dereferenced below.
    if (!parsed)
        return {};
    EXPECT_EQ(parsed->kind, kind);
    EXPECT_EQ(parsed->length, message.size() - headerSize);
    return message.substr(headerSize);
}

// Lays each value out as four bytes, lowest first, whatever the machine's own order: 10 becomes 0a
// 00 00 00. A 64-bit field is written as two values, low half first.
std::string words(std::initializer_list<std::uint32_t> values)
{
    std::string out;
    for (std::uint32_t value : values)
        for (int shift = 0; shift < 32; shift += 8)
            out += static_cast<char>((value >> shift) & 0xff);
    return out;
}

TEST(HostProtocol, MessagesComeBackAsSent)
{
    // The three prefills differ in length, so a decoder that loses its place between reads is
    // noticed. The last pairs the highest 32-bit address with a NUL and a 0xff byte, and needs its
    // explicit length because the NUL would otherwise end the string.
    const ReadRequest request{7,
                              {{10, std::string("     ", 5)},
                               {55, std::string(10, ' ')},
                               {0xffffffffu, std::string("\0\xff", 2)}}};
    EXPECT_EQ(decodeRead(payloadOf(encodeRead(request), Message::Read)), request);

    // Covers a negative number and the largest overrun accepted: guardSize passes here, and
    // guardSize + 1 is refused in the payload table below.
    const ReadDone done{7, 2, -5, guardSize, std::string("\0\xffx", 3)};
    EXPECT_EQ(decodeReadDone(payloadOf(encodeReadDone(done), Message::ReadDone)), done);

    const Opened opened{OpenFault::NoRead, "it does not export tesmarin_key_read"};
    EXPECT_EQ(decodeOpened(payloadOf(encodeOpened(opened), Message::Opened)), opened);
    // No fault goes with an empty reason; the same fault followed by text is refused below.
    const Opened fine{OpenFault::None, {}};
    EXPECT_EQ(decodeOpened(payloadOf(encodeOpened(fine), Message::Opened)), fine);

    // All sixteen bytes of the two numbers differ, so a lost half or a mix-up between them changes
    // the result.
    const OpenRequest open{0x0123456789abcdefull, 0xfedcba9876543210ull, "/opt/vendor/d.so"};
    EXPECT_EQ(decodeOpen(payloadOf(encodeOpen(open), Message::Open)), open);

    EXPECT_EQ(decodeHello(payloadOf(encodeHello(), Message::Hello)), version);
}

// The host takes only the window's requests, each whole; its own kinds of message are no
// request, however well formed.
TEST(HostProtocol, TheHostTakesOnlyRequests)
{
    const OpenRequest open{1, 2, "/d.so"};
    const ReadRequest read{3, {{10, "-----"}}};
    const struct
    {
        std::string frame;
        // What decodeRequest must return; nullopt means refused.
        std::optional<Request> request;
    } cases[] = {
        {encodeOpen(open), Request(open)},
        {encodeRead(read), Request(read)},
        {frame(Message::Close), Request(CloseRequest{})},
        {frame(Message::Close, "x"), std::nullopt},
        {encodeHello(), std::nullopt},
        {encodeOpened({OpenFault::None, {}}), std::nullopt},
        {encodeReadDone({3, 0, 0, 0, "-----"}), std::nullopt},
    };
    for (const auto& c : cases) {
        std::array<std::byte, headerSize> header;
        std::memcpy(header.data(), c.frame.data(), headerSize);
        const std::optional<Header> parsed = parseHeader(header);
        // Every frame here has a good header, so a nullopt below is decodeRequest's own refusal.
        // It also guards the dereference.
        ASSERT_TRUE(parsed);
        EXPECT_EQ(decodeRequest(*parsed, c.frame.substr(headerSize)), c.request)
            << "kind " << static_cast<int>(parsed->kind);
    }
}

struct GarbledHeader
{
    const char* name;
    // Plain unsigned char, because std::byte cannot be initialised from bare integers; the test
    // copies them over.
    std::array<unsigned char, headerSize> bytes;
};

// GoogleTest finds this by argument lookup and prints the row's name instead of the object's raw
// bytes.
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

// Each row spoils one field and leaves the other plausible. Lowest byte first, the length 1, 0,
// 16, 0 is 0x00100001, or 1048577.
INSTANTIATE_TEST_SUITE_P(
    Garbled, HostProtocolHeader,
    testing::Values(GarbledHeader{"kindZero", {0, 0, 0, 0, 0, 0, 0, 0}},
                    GarbledHeader{"kindPastTheLast", {7, 0, 0, 0, 0, 0, 0, 0}},
                    GarbledHeader{"lengthPastTheLimit", {5, 0, 0, 0, 1, 0, 16, 0}},
                    GarbledHeader{"lengthAllOnes", {2, 0, 0, 0, 0xff, 0xff, 0xff, 0xff}}),
    [](const testing::TestParamInfo<GarbledHeader>& info) { return info.param.name; });

// A payload that does not hold exactly what its kind says, each decoded as that kind.
struct GarbledPayload
{
    const char* name;
    Message kind;
    std::string payload;
};

void PrintTo(const GarbledPayload& payload, std::ostream* out)
{
    *out << payload.name;
}

class HostProtocolPayload : public testing::TestWithParam<GarbledPayload>
{
};

TEST_P(HostProtocolPayload, IsRefused)
{
    const GarbledPayload& garbled = GetParam();
    switch (garbled.kind) {
    case Message::Hello:
        EXPECT_FALSE(decodeHello(garbled.payload));
        break;
    case Message::Open:
        EXPECT_FALSE(decodeOpen(garbled.payload));
        break;
    case Message::Opened:
        EXPECT_FALSE(decodeOpened(garbled.payload));
        break;
    case Message::Read:
        EXPECT_FALSE(decodeRead(garbled.payload));
        break;
    case Message::ReadDone:
        EXPECT_FALSE(decodeReadDone(garbled.payload));
        break;
    case Message::Close:
        FAIL() << "a Close has no payload to decode";
    }
}

using namespace std::string_literals;

// Rows near a limit are otherwise well formed, so that only the limit can refuse them:
// readCountPastTheLimit really carries its maxReadCount + 1 blanks. A Read is an id, the number of
// reads, then an address, a count and that many bytes for each; readShortPrefill asks for 5 and
// holds 2, readBytesLeftOver asks for 2 and holds 3. In readHugeCount, 0x40000000 reads of at
// least eight bytes each would wrap to zero in 32-bit arithmetic. The s suffix keeps the bytes
// after a NUL.
INSTANTIATE_TEST_SUITE_P(
    Garbled, HostProtocolPayload,
    testing::Values(
        GarbledPayload{"helloShort", Message::Hello, "\3\0\0"s},
        GarbledPayload{"helloLong", Message::Hello, words({3, 0})},
        GarbledPayload{"openWithoutPath", Message::Open, words({1, 0, 2, 0})},
        GarbledPayload{"openShortNumbers", Message::Open, words({1, 0, 2})},
        GarbledPayload{"openPathWithNul", Message::Open, words({1, 0, 2, 0}) + "/a\0/b.so"s},
        GarbledPayload{"openedEmpty", Message::Opened, ""},
        GarbledPayload{"openedUnknownFault", Message::Opened, words({8}) + "why"},
        GarbledPayload{"openedFineWithReason", Message::Opened, words({0}) + "why"},
        GarbledPayload{"openedReasonTooLong", Message::Opened,
                       words({1}) + std::string(maxReasonSize + 1, 'x')},
        GarbledPayload{"readEmpty", Message::Read, ""},
        GarbledPayload{"readNoReads", Message::Read, words({1, 0})},
        GarbledPayload{"readCountWithoutReads", Message::Read, words({1, 1})},
        GarbledPayload{"readHugeCount", Message::Read, words({1, 0x40000000, 10, 1}) + " "},
        GarbledPayload{"readShortPrefill", Message::Read, words({1, 1, 10, 5}) + "  "},
        GarbledPayload{"readBytesLeftOver", Message::Read, words({1, 1, 10, 2}) + "   "},
        GarbledPayload{"readZeroCount", Message::Read, words({1, 1, 10, 0})},
        GarbledPayload{"readCountPastTheLimit", Message::Read,
                       words({1, 1, 10, maxReadCount + 1}) + std::string(maxReadCount + 1, ' ')},
        GarbledPayload{"readDoneShort", Message::ReadDone, words({1, 0, 0})},
        GarbledPayload{"readDoneNoBuffer", Message::ReadDone, words({1, 0, 0, 0})},
        GarbledPayload{"readDoneOverrunPastTheGuard", Message::ReadDone,
                       words({1, 0, 0, guardSize + 1}) + "x"}),
    [](const testing::TestParamInfo<GarbledPayload>& info) { return info.param.name; });

} // namespace
