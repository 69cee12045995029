/*
 * Feeds byte streams to hostAnswers::hearReads, hearOpened and hearHello, and checks the verdict
 * and, for the first two, how many bytes were left untaken. Stream plays the channel: it gives the
 * hearing function a callback that serves bytes from a string and notes the deadline of each call.
 * The leftover counts follow from the framing, an eight-byte header and then the payload, so they
 * show whether an answer was refused at its header or only after its payload was taken. kRequest
 * fixes what is owed, and the helpers that change one field of a correct answer make the streams
 * to refuse.
 */
#include "HostAnswers.h"

#include "HostLimits.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>

// The window's hearing of its key host, over a stream of bytes made here: every answer is taken
// only as asked for, and nothing past the answers awaited is taken at all.

namespace {

using namespace hostProtocol;
using hostAnswers::Clock;
using hostAnswers::Heard;
using namespace std::string_literals;

// The host's bytes as a channel serves them: what is there, then the host's end.
class Stream
{
public:
    explicit Stream(std::string bytes) : m_bytes(std::move(bytes)) {}

    // The function returned holds a pointer to this Stream, so the Stream must outlive it and stay
    // in place. m_taken carries the position from one call to the next.
    hostAnswers::Receive receive()
    {
        return [this](std::span<std::byte>& bytes, Clock::time_point deadline) {
            deadlines.push_back(deadline);
            // Serves what is left when that is less than asked: with 26 bytes asked and 12 left,
            // it copies 12, leaves 14 in the span and so reports Ended.
            const std::size_t count = std::min(bytes.size(), m_bytes.size() - m_taken);
            std::memcpy(bytes.data(), m_bytes.data() + m_taken, count);
            m_taken += count;
            bytes = bytes.subspan(count);
            return bytes.empty() ? HostProcess::Transfer::Done : HostProcess::Transfer::Ended;
        };
    }

    std::size_t left() const { return m_bytes.size() - m_taken; }

    std::vector<Clock::time_point> deadlines; // of each receive, in order

private:
    std::string m_bytes;
    std::size_t m_taken = 0;
};

// The prefills are 5, 10 and 2 bytes long, all different, so a payload length fits only one of the
// reads.
const ReadRequest kRequest{9, {{10, "-----"}, {29, std::string(10, ' ')}, {55, "ab"}}};

// The answer the host owes to read `index` of kRequest.
ReadDone answer(std::uint32_t index)
{
    // The fields before the buffer encode to 16 bytes, so the payload for read 0 is 16 + 5 = 21
    // bytes, and its frame 29 with the header.
    return {kRequest.serial, index, 0, 0, std::string(kRequest.reads[index].prefill.size(), 'k')};
}

std::string encoded(ReadDone done)
{
    return encodeReadDone(done);
}

// A header alone, little-endian as on the wire.
std::string header(Message kind, std::uint32_t length)
{
    std::string bytes;
    // Kind first, then length, each lowest byte first: a length of 0x0102 becomes 02 01 00 00.
    for (const std::uint32_t word : {static_cast<std::uint32_t>(kind), length})
        for (int shift = 0; shift < 32; shift += 8)
            bytes += static_cast<char>((word >> shift) & 0xff);
    return bytes;
}

struct ReadsCase
{
    const char* name;
    std::function<std::string()> stream;
    Heard heard;
    std::size_t answers; // taken as the reads' outcomes
    std::size_t left;    // bytes of the stream never taken
};

void PrintTo(const ReadsCase& c, std::ostream* out)
{
    *out << c.name;
}

class HostAnswersReads : public testing::TestWithParam<ReadsCase>
{
};

TEST_P(HostAnswersReads, TakeOnlyWhatWasAsked)
{
    const ReadsCase& c = GetParam();
    Stream stream(c.stream());
    const hostAnswers::ReadsHeard heard =
        hostAnswers::hearReads(stream.receive(), kRequest, Clock::now());
    EXPECT_EQ(heard.heard, c.heard);
    // A mismatch must stop the test here, since the loop indexes kRequest.reads by the answer's
    // position.
    ASSERT_EQ(heard.answers.size(), c.answers);
    for (std::size_t i = 0; i < heard.answers.size(); ++i) {
        EXPECT_EQ(heard.answers[i].index, i);
        EXPECT_EQ(heard.answers[i].buffer.size(), kRequest.reads[i].prefill.size());
    }
    EXPECT_EQ(stream.left(), c.left);
}

// Must stand below kRequest, which answer() reads: constants like these are initialised in the
// order they are defined in the file.
const std::string kAllThree = encoded(answer(0)) + encoded(answer(1)) + encoded(answer(2));

// Changes a copy and keeps the buffer, so the frame's length is still the one owed and only the
// serial in the payload can give the answer away.
ReadDone withSerial(ReadDone done, std::uint32_t serial)
{
    done.serial = serial;
    return done;
}

// Keeps the buffer too: answer(0) marked as read 1 still carries the 5 bytes owed next, so the
// index alone is wrong.
ReadDone withIndex(ReadDone done, std::uint32_t index)
{
    done.index = index;
    return done;
}

// The encoded length follows the buffer, so here the mismatch already shows in the header.
ReadDone withBuffer(ReadDone done, std::string buffer)
{
    done.buffer = std::move(buffer);
    return done;
}

ReadDone withOverrun(ReadDone done, std::uint32_t overrun)
{
    done.overrun = overrun;
    return done;
}

// A refusal at the header leaves everything after its 8 bytes: "garbage" leaves 64 - 8 = 56.
// "lengthAtTheLimit" has no payload to serve, so Garbled rather than Ended shows that the length
// alone refused it.
INSTANTIATE_TEST_SUITE_P(
    Stream, HostAnswersReads,
    testing::Values(
        ReadsCase{"allAnswered", [] { return kAllThree; }, Heard::Answered, 3, 0},
        // However much more the host sends, the command ends with its last answer.
        ReadsCase{"moreThanAsked",
                  [] { return kAllThree + encoded(answer(0)) + std::string(100, '\xff'); },
                  Heard::Answered, 3, encoded(answer(0)).size() + 100},
        ReadsCase{"answerToAnotherCommand",
                  [] { return encoded(withSerial(answer(0), 8)) + kAllThree; }, Heard::Garbled, 0,
                  kAllThree.size()},
        ReadsCase{"readNotAskedYet", [] { return encoded(withIndex(answer(0), 1)) + kAllThree; },
                  Heard::Garbled, 0, kAllThree.size()},
        ReadsCase{"readAnsweredTwice",
                  [] {
                      // The repeat keeps the ten-byte buffer of read 1, so its length is right and
                      // only its index is wrong. The first answer still counts.
                      return encoded(answer(0)) + encoded(withIndex(answer(1), 0)) +
                             encoded(answer(2));
                  },
                  Heard::Garbled, 1, encoded(answer(2)).size()},
        // A length other than the one asked is refused before any of its payload is taken.
        ReadsCase{"bufferLonger", [] { return encoded(withBuffer(answer(0), "kkkkkk")); },
                  Heard::Garbled, 0, 16 + 6},
        ReadsCase{"bufferShorter", [] { return encoded(withBuffer(answer(0), "kkkk")); },
                  Heard::Garbled, 0, 16 + 4},
        ReadsCase{"lengthAtTheLimit", [] { return header(Message::ReadDone, maxPayload); },
                  Heard::Garbled, 0, 0},
        ReadsCase{"hello", [] { return encodeHello() + kAllThree; }, Heard::Garbled, 0,
                  4 + kAllThree.size()},
        ReadsCase{"opened",
                  [] {
                      return encodeOpened({OpenFault::None, {}}) + kAllThree;
                  },
                  Heard::Garbled, 0, 4 + kAllThree.size()},
        ReadsCase{"garbage", [] { return std::string(64, '\xff'); }, Heard::Garbled, 0, 56},
        ReadsCase{"overrunPastTheGuard",
                  [] { return encoded(withOverrun(answer(0), guardSize + 1)); }, Heard::Garbled, 0,
                  0},
        // The host ends after an overrun: nothing more is awaited.
        ReadsCase{"overrunEndsTheCommand",
                  [] {
                      // An overrun of 16 is taken as an outcome, unlike guardSize + 1 above, so
                      // two answers count and the 8 + 16 + 2 = 26 bytes of the third stay in the
                      // stream.
                      return encoded(answer(0)) + encoded(withOverrun(answer(1), 16)) +
                             encoded(answer(2));
                  },
                  Heard::Answered, 2, encoded(answer(2)).size()},
        ReadsCase{"endsInsideAnAnswer",
                  [] { return encoded(answer(0)) + encoded(answer(1)).substr(0, 20); },
                  Heard::Ended, 1, 0},
        ReadsCase{"silent", [] { return std::string(); }, Heard::Ended, 0, 0}),
    [](const testing::TestParamInfo<ReadsCase>& info) { return info.param.name; });

// Each read's limit runs from the window's own clock: the first from the command's start, each
// later one from when the answer before it came, whatever the host said.
TEST(HostAnswers, EachReadsLimitRunsFromTheAnswerBefore)
{
    Stream stream(kAllThree);
    // A second in the past, so that a limit counted from an answer's arrival is strictly later
    // than one counted from the start.
    const Clock::time_point start = Clock::now() - std::chrono::seconds(1);
    const hostAnswers::ReadsHeard heard = hostAnswers::hearReads(stream.receive(), kRequest, start);
    const Clock::time_point end = Clock::now();
    ASSERT_EQ(heard.heard, Heard::Answered);
    // Two receives an answer: its header, then its payload, by the same deadline.
    ASSERT_EQ(stream.deadlines.size(), 6u);
    EXPECT_EQ(stream.deadlines[0], start + hostLimits::read);
    EXPECT_EQ(stream.deadlines[1], start + hostLimits::read);
    // Each answer arrives at some moment between the call and `end`, so the later deadlines can
    // only be bounded, not given exactly.
    for (std::size_t i = 2; i < stream.deadlines.size(); ++i) {
        EXPECT_GT(stream.deadlines[i], start + hostLimits::read) << i;
        EXPECT_LE(stream.deadlines[i], end + hostLimits::read) << i;
    }
    // The header deadlines of the second and third answers. They may be equal, as the clock need
    // not move between two answers.
    EXPECT_LE(stream.deadlines[2], stream.deadlines[4]);
}

struct OpenedCase
{
    const char* name;
    std::string stream;
    Heard heard;
    // Compared only when the answer is taken; in the other cases the value is a filler.
    OpenFault fault;
    std::size_t left;
};

void PrintTo(const OpenedCase& c, std::ostream* out)
{
    *out << c.name;
}

class HostAnswersOpened : public testing::TestWithParam<OpenedCase>
{
};

TEST_P(HostAnswersOpened, AreTakenOnlyWithinBounds)
{
    const OpenedCase& c = GetParam();
    Stream stream(c.stream);
    Opened opened{OpenFault::None, "untouched"};
    const Heard heard =
        hostAnswers::hearOpened(stream.receive(), Clock::now() + hostLimits::open, opened);
    EXPECT_EQ(heard, c.heard);
    if (heard == Heard::Answered) {
        EXPECT_EQ(opened.fault, c.fault);
    }
    EXPECT_EQ(stream.left(), c.left);
}

// An Opened payload is 4 bytes of fault and then the reason. "cutShort" keeps the header and 2 of
// its 4 + 7 = 11 payload bytes, so it is Ended, while "unknownFault" is complete and is refused
// only once its payload is taken, leaving 0.
INSTANTIATE_TEST_SUITE_P(
    Stream, HostAnswersOpened,
    testing::Values(
        OpenedCase{"opened", encodeOpened({OpenFault::None, {}}) + "more", Heard::Answered,
                   OpenFault::None, 4},
        OpenedCase{"refused", encodeOpened({OpenFault::NoRead, "no read"}), Heard::Answered,
                   OpenFault::NoRead, 0},
        OpenedCase{"reasonAtTheLimit",
                   encodeOpened({OpenFault::NotALibrary, std::string(maxReasonSize, 'x')}),
                   Heard::Answered, OpenFault::NotALibrary, 0},
        // Text past the bound is never read, however much of it there is.
        OpenedCase{"reasonPastTheLimit",
                   encodeOpened({OpenFault::NotALibrary, std::string(200 * 1024, 'x')}),
                   Heard::Garbled, OpenFault::None, 4 + 200 * 1024},
        OpenedCase{"unknownFault", frame(Message::Opened, "\x09\0\0\0"s), Heard::Garbled,
                   OpenFault::None, 0},
        OpenedCase{"readDone", encodeReadDone(answer(0)), Heard::Garbled, OpenFault::None, 16 + 5},
        OpenedCase{"secondHello", encodeHello(), Heard::Garbled, OpenFault::None, 4},
        OpenedCase{"cutShort", encodeOpened({OpenFault::NoRead, "no read"}).substr(0, 10),
                   Heard::Ended, OpenFault::None, 0}),
    [](const testing::TestParamInfo<OpenedCase>& info) { return info.param.name; });

TEST(HostAnswers, TheHostsFirstWordMustBeAHelloOfThisVersion)
{
    // A hello carries four bytes. The second case has another number in them, the fourth adds a
    // fifth byte, and the last stops inside the eight-byte header, which is an end and not
    // garbling. The s suffix keeps the zero bytes, at which a plain literal would be cut.
    const struct
    {
        std::string stream;
        Heard heard;
    } cases[] = {
        {encodeHello(), Heard::Answered},
        {frame(Message::Hello, "\x02\0\0\0"s), Heard::Garbled},
        {encodeOpened({OpenFault::None, {}}), Heard::Garbled},
        {frame(Message::Hello, "\x03\0\0\0\0"s), Heard::Garbled},
        {encodeHello().substr(0, 6), Heard::Ended},
    };
    for (const auto& c : cases) {
        Stream stream(c.stream);
        EXPECT_EQ(hostAnswers::hearHello(stream.receive(), Clock::now() + hostLimits::start),
                  c.heard);
    }
}

} // namespace
