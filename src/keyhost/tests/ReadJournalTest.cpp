/*
 * Tests ReadJournal by laying separate journals over one block of zeroed memory, so that what one
 * records reaches the other only through the shared bytes. The host's side records outcomes by
 * index, and the window's side asks how many are finished, what each returned and when it ended.
 * The later tests put false counts and times in the journal, or offer memory that cannot hold it,
 * and expect the window's side to limit or refuse them.
 */
#include "ReadJournal.h"

#include <chrono>
#include <cstdint>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

// The journal as the host writes it and the window reads it, over the same bytes.

namespace {

using hostProtocol::KeyRead;
using hostProtocol::ReadDone;
using Clock = ReadJournal::Clock;
using namespace std::chrono_literals;

// The strings' lengths, 5, 10 and 2, set the buffer sizes that the layout test adds up.
const std::vector<KeyRead> kReads{{10, "-----"}, {29, std::string(10, ' ')}, {55, "ab"}};

// Memory as the platform maps it: aligned, and all zero.
class JournalMemory
{
public:
    // Rounds up to whole words for alignment: 73 bytes take (73 + 7) / 8 = 10 words.
    explicit JournalMemory(std::size_t size) : m_words((size + 7) / 8), m_size(size) {}

    std::span<std::byte> bytes()
    {
        // Cut back to the size asked for, or the rounding would hide a shortage of a few bytes.
        return std::as_writable_bytes(std::span(m_words)).first(m_size);
    }

private:
    std::vector<std::uint64_t> m_words;
    std::size_t m_size;
};

ReadJournal journalOver(std::span<std::byte> memory, const std::vector<KeyRead>& reads = kReads)
{
    std::optional<ReadJournal> journal = ReadJournal::over(memory, reads);
    EXPECT_TRUE(journal);
    return *journal;
}

} // namespace

TEST(ReadJournal, TheWindowReadsWhatTheHostRecordedAsFarAsItGot)
{
    JournalMemory memory(hostProtocol::journalSize);
    ReadJournal host = journalOver(memory.bytes());
    ReadJournal window = journalOver(memory.bytes());
    EXPECT_EQ(window.finished(), 0u);

    const ReadDone first{0, 0, "T0417"};
    // The explicit length keeps the text from ending at its leading zero byte.
    const ReadDone second{-3, 0, std::string("\0\xff        ", 10)};
    host.record(0, first, Clock::now());
    EXPECT_EQ(window.finished(), 1u);
    host.record(1, second, Clock::now());
    EXPECT_EQ(window.finished(), 2u);
    EXPECT_EQ(window.outcome(0), first);
    EXPECT_EQ(window.outcome(1), second);

    host.record(2, {0, 4096, "zz"}, Clock::now());
    EXPECT_EQ(window.outcome(2), (ReadDone{0, 4096, "zz"}));
    EXPECT_EQ(window.outcome(1), second) << "a read's buffer reaches into the next one's";

    window.clear();
    EXPECT_EQ(window.finished(), 0u);
}

TEST(ReadJournal, AHostCannotClaimMoreReadsThanTheWindowAskedFor)
{
    JournalMemory memory(hostProtocol::journalSize);
    ReadJournal window = journalOver(memory.bytes());
    std::vector<KeyRead> more = kReads;
    more.push_back({60, "x"});
    more.push_back({61, "y"});
    // Index 4 claims five finished reads, but the window knows three.
    journalOver(memory.bytes(), more).record(4, {0, 0, "y"}, Clock::now());
    EXPECT_EQ(window.finished(), kReads.size());
}

TEST(ReadJournal, AReadsEndIsNeverBeforeTheOneBeforeNorAfterNow)
{
    JournalMemory memory(hostProtocol::journalSize);
    ReadJournal host = journalOver(memory.bytes());
    ReadJournal window = journalOver(memory.bytes());
    const Clock::time_point before = Clock::now();

    host.record(0, {0, 0, "T0417"}, before - 1h);
    EXPECT_EQ(window.finishedAt(0, before), before);
    host.record(0, {0, 0, "T0417"}, before + 1h);
    // A time in the future is cut to the present, so the result must lie between two clock
    // readings.
    const Clock::time_point asked = Clock::now();
    const Clock::time_point future = window.finishedAt(0, before);
    EXPECT_GE(future, asked);
    EXPECT_LE(future, Clock::now());
    const Clock::time_point said = before + 1ms;
    host.record(0, {0, 0, "T0417"}, said);
    // Lets the recorded time pass, or it would be cut as a future one.
    std::this_thread::sleep_for(2ms);
    EXPECT_EQ(window.finishedAt(0, before), said);
}

TEST(ReadJournal, ReadsThatDoNotFitAreRefused)
{
    // Eight bytes of count, sixteen of outcome for each read, and its buffer.
    const std::size_t exact = 8 + 16 * 3 + 5 + 10 + 2;
    struct Case
    {
        const char* name;
        std::size_t size;
        std::size_t offset; // from aligned memory
        bool fits;
    };
    for (const Case& c :
         {Case{"exactly", exact, 0, true}, Case{"oneByteShort", exact - 1, 0, false},
          Case{"noRoomForOutcomes", 8 + 16 * 2, 0, false}, Case{"noRoomForTheCount", 4, 0, false},
          Case{"countOutOfLine", exact + 1, 1, false}}) {
        SCOPED_TRACE(c.name);
        // For countOutOfLine, 74 bytes remain after the offset where 73 suffice, so only the
        // alignment can cause the refusal.
        JournalMemory memory(c.size + c.offset);
        EXPECT_EQ(ReadJournal::over(memory.bytes().subspan(c.offset), kReads).has_value(), c.fits);
    }
}
