/*
 * Tests readKeyRecord on keys simulated in memory, from three sides. The rule cases turn a
 * KeyImage into a KeyRecord and compare it field by field with the expected one. RecordingKey
 * checks the requests themselves: their addresses, sizes, order and the state of each buffer. The
 * outcome cases use the optional third argument to see what each read left behind before it was
 * interpreted. All of them share one context of decoder, date format and date.
 */
#include "KeyRecord.h"

#include "AsciiDecoder.h"
#include "EditionTable.h"
#include "KeyImage.h"

#include <array>
#include <gtest/gtest.h>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace std::string_literals;
using namespace std::string_view_literals;
using std::chrono::year_month_day;

constexpr year_month_day date(int y, unsigned m, unsigned d)
{
    return {std::chrono::year(y), std::chrono::month(m), std::chrono::day(d)};
}

const AsciiDecoder decoder;
// Defined after the decoder because it is built from it, and objects in one source file are
// initialized in order of definition.
const RecordContext context{decoder, {u"yyyy/M/d", u'/'}, date(2026, 12, 13)};

KeyRecord recordOf(const KeyImage& image)
{
    // Each call gets its own key with a copy of the bytes, so cases cannot influence each other.
    ImageKey key(image.bytes());
    return readKeyRecord(key, context);
}

std::string codeOf(const Edition& edition)
{
    return std::string(edition.code);
}

// The record of fullKeyImage(): every field differs from the no-key outcome.
KeyRecord fullRecord()
{
    KeyRecord r;
    // The buffer starts with a blank that the key never overwrites, so the five characters of the
    // key number come out as six.
    r.keyNumber = u" K0042";
    r.edition = &networkEdition;
    r.recordDate = date(2024, 3, 15);
    // The usage byte "S" gives NetworkServer, and the "H" after it makes the member flag true.
    r.usage = UsageType::NetworkServer;
    r.member = r.gsp = r.trial = r.supervised = r.remote = r.leased = true;
    r.projectNumber = u"P12345";
    r.packs.fill(true);
    return r;
}

// What a key that delivers nothing shows: the buffers' patterns.
KeyRecord noKeyRecord()
{
    KeyRecord r;
    // Five blanks, not six: the untouched buffer is one leading blank, four blanks and a NUL, and
    // the text ends at the NUL.
    r.keyNumber = u"     ";
    r.projectNumber = u"      ";
    return r;
}

// What a key of blanks shows: a blank key number after the leading blank, no edition, no date.
KeyRecord blankKeyRecord()
{
    KeyRecord r = noKeyRecord();
    // Five delivered blanks overwrite the closing NUL as well, so with the leading blank the text
    // is six long.
    r.keyNumber = u"      ";
    return r;
}

struct RuleCase
{
    const char* name;
    KeyImage image;
    KeyRecord expected;

    friend std::ostream& operator<<(std::ostream& out, const RuleCase& c) { return out << c.name; }
};

// Starts from the full record and applies one change, so a case states only the fields that differ
// and still checks that the others stay as they were.
template <typename Change> KeyRecord fullRecordWith(Change change)
{
    KeyRecord r = fullRecord();
    change(r);
    return r;
}

std::vector<RuleCase> ruleCases()
{
    // The two text fields treat a NUL differently. The key number ends at it, so "AB\0CD" gives "
    // AB", while the project number keeps its NULs. Literals with a NUL need the sv or s suffix,
    // or they would end there. A date may be padded with blanks, but a NUL after it leaves no
    // date.
    std::vector<RuleCase> cases{
        {"no key", KeyImage(), noKeyRecord()},
        {"full record", fullKeyImage(), fullRecord()},
        {"blank key", KeyImage().put(0, std::string(recordEnd(), ' ')), blankKeyRecord()},
        {"key cut inside the key number", KeyImage().put(FieldGroup::KeyNumber, "ABC"),
         [] {
             KeyRecord r = noKeyRecord();
             // Only three of five bytes arrive. They replace the first three characters after the
             // leading blank; the pattern's last blank and its NUL remain, which gives " ABC ".
             r.keyNumber = u" ABC ";
             return r;
         }()},
        {"NUL first in the key number", fullKeyImage().put(FieldGroup::KeyNumber, "\0ABCD"sv),
         fullRecordWith([](KeyRecord& r) { r.keyNumber = u" "; })},
        {"NUL inside the key number", fullKeyImage().put(FieldGroup::KeyNumber, "AB\0CD"sv),
         fullRecordWith([](KeyRecord& r) { r.keyNumber = u" AB"; })},
        {"code in the wrong case", fullKeyImage().put(FieldGroup::ProductCode, "jkkdfywrwtvw01"),
         fullRecordWith([](KeyRecord& r) { r.edition = nullptr; })},
        {"code delivered up to its twelfth byte",
         KeyImage().put(FieldGroup::ProductCode, codeOf(editionTable[0]).substr(0, 12)),
         blankKeyRecord()},
        {"date padded with blanks", fullKeyImage().put(FieldGroup::RecordDate, " 2024/ 3/5"),
         fullRecordWith([](KeyRecord& r) { r.recordDate = date(2024, 3, 5); })},
        {"date followed by a NUL", fullKeyImage().put(FieldGroup::RecordDate, "2024/3/15\0"sv),
         fullRecordWith([](KeyRecord& r) { r.recordDate.reset(); })},
        {"blank date", fullKeyImage().put(FieldGroup::RecordDate, "          "),
         fullRecordWith([](KeyRecord& r) { r.recordDate.reset(); })},
        {"usage I", fullKeyImage().put(FieldGroup::UsageAndMembership, "I"),
         fullRecordWith([](KeyRecord& r) { r.usage = UsageType::NetworkClient; })},
        {"usage i", fullKeyImage().put(FieldGroup::UsageAndMembership, "i"),
         fullRecordWith([](KeyRecord& r) { r.usage = UsageType::Unset; })},
        {"usage s", fullKeyImage().put(FieldGroup::UsageAndMembership, "s"),
         fullRecordWith([](KeyRecord& r) { r.usage = UsageType::Unset; })},
        {"usage NUL", fullKeyImage().put(FieldGroup::UsageAndMembership, "\0"sv),
         fullRecordWith([](KeyRecord& r) { r.usage = UsageType::Unset; })},
        {"membership h", fullKeyImage().put(FieldGroup::UsageAndMembership, "Sh"),
         fullRecordWith([](KeyRecord& r) { r.member = false; })},
        {"GSP only", fullKeyImage().put(FieldGroup::GspAndTrial, "10"),
         fullRecordWith([](KeyRecord& r) { r.trial = false; })},
        {"trial only", fullKeyImage().put(FieldGroup::GspAndTrial, "01"),
         fullRecordWith([](KeyRecord& r) { r.gsp = false; })},
        {"supervised only", fullKeyImage().put(FieldGroup::SupervisedAndRemote, "10"),
         fullRecordWith([](KeyRecord& r) { r.remote = false; })},
        {"remote only", fullKeyImage().put(FieldGroup::SupervisedAndRemote, "01"),
         fullRecordWith([](KeyRecord& r) { r.supervised = false; })},
        {"project number ended by NULs",
         fullKeyImage().put(FieldGroup::ProjectNumber, "AB\0\0\0\0"sv),
         fullRecordWith([](KeyRecord& r) { r.projectNumber = u"AB\0\0\0\0"s; })},
        {"payment mode 0", fullKeyImage().put(FieldGroup::PaymentMode, "0"),
         fullRecordWith([](KeyRecord& r) { r.leased = false; })},
        // The first pack flag follows the payment mode in memory; the payment read stops before.
        {"payment mode blank before a set pack",
         KeyImage().put(FieldGroup::PaymentMode, " ").put(FieldGroup::Packs, "1"),
         [] {
             KeyRecord r = blankKeyRecord();
             // Setting the payment mode fills all lower addresses with blanks, hence the blank
             // record. The memory ends after the first pack flag, so the other nine keep their
             // blank pattern and stay false.
             r.packs[0] = true;
             return r;
         }()},
        {"packs 1, 3 and 10", fullKeyImage().put(FieldGroup::Packs, "1010000001"),
         fullRecordWith([](KeyRecord& r) {
             r.packs = {true, false, true, false, false, false, false, false, false, true};
         })},
    };
    // Only "1" sets a flag: every other byte leaves it unset.
    for (const std::string_view flag : {"0"sv, " "sv, "\0"sv, "a"sv, "\xB1"sv}) {
        // A fresh image for each byte. 0xB1 is "1" (0x31) with the top bit set, so it would pass
        // if only seven bits were compared.
        KeyImage image = fullKeyImage();
        for (const FieldGroup group : {FieldGroup::GspAndTrial, FieldGroup::SupervisedAndRemote})
            image.put(group, std::string(flag) + std::string(flag));
        // Built from flag[0] and a count, so the NUL case really writes ten NUL bytes.
        image.put(FieldGroup::PaymentMode, flag).put(FieldGroup::Packs, std::string(10, flag[0]));
        // The membership flag is left out of the change: its byte is still "H", so member stays
        // true.
        cases.push_back({"flags unset", image, fullRecordWith([](KeyRecord& r) {
                             r.gsp = r.trial = r.supervised = r.remote = r.leased = false;
                             r.packs.fill(false);
                         })});
    }
    return cases;
}

class FieldRulesTest : public testing::TestWithParam<RuleCase>
{
};

void expectSameRecord(const KeyRecord& actual, const KeyRecord& expected)
{
    // EXPECT rather than ASSERT, so one run shows every field that differs. A field added to
    // KeyRecord goes unchecked until it gets a line here.
    EXPECT_EQ(actual.keyNumber, expected.keyNumber);
    EXPECT_EQ(actual.edition, expected.edition);
    EXPECT_EQ(actual.recordDate, expected.recordDate);
    EXPECT_EQ(actual.usage, expected.usage);
    EXPECT_EQ(actual.member, expected.member);
    EXPECT_EQ(actual.gsp, expected.gsp);
    EXPECT_EQ(actual.trial, expected.trial);
    EXPECT_EQ(actual.supervised, expected.supervised);
    EXPECT_EQ(actual.remote, expected.remote);
    EXPECT_EQ(actual.projectNumber, expected.projectNumber);
    EXPECT_EQ(actual.leased, expected.leased);
    EXPECT_EQ(actual.packs, expected.packs);
}

TEST_P(FieldRulesTest, setsEveryField)
{
    expectSameRecord(recordOf(GetParam().image), GetParam().expected);
}

// Without a name generator the tests are numbered, which is why names with blanks and the repeated
// "flags unset" are allowed here.
INSTANTIATE_TEST_SUITE_P(KeyRecord, FieldRulesTest, testing::ValuesIn(ruleCases()));

// Remembers every read: where, how much, and what the buffer held when the key got it.
class RecordingKey : public KeyMemory
{
public:
    struct Read
    {
        std::int32_t address;
        std::int32_t count;
        std::string bufferBefore;

        // Lets EXPECT_EQ compare whole vectors of reads, so a missing, extra or reordered read
        // fails as well as a wrong one.
        bool operator==(const Read&) const = default;
        friend void PrintTo(const Read& r, std::ostream* out)
        {
            *out << r.address << "+" << r.count << " onto \"" << r.bufferBefore << '"';
        }
    };

    bool read(std::int32_t address, std::int32_t count, char* buffer) override
    {
        // The buffer is copied before it is overwritten below, and with an explicit length so that
        // a NUL in it is kept.
        reads.push_back({address, count, std::string(buffer, static_cast<std::size_t>(count))});
        // Leave garbage behind, so a buffer that is not filled afresh shows in the next read.
        std::fill_n(buffer, count, '#');
        return true;
    }

    std::vector<Read> reads;
};

TEST(KeyReadsTest, keySeesTheTenReadsInOrderOnBlankBuffersAtEachRead)
{
    std::vector<RecordingKey::Read> expected;
    // The expected reads come from recordLayout itself, so this test ties the reader to the table
    // but does not check the table's own addresses.
    for (const GroupRead& read : recordLayout) {
        // The key number goes after a blank, into a buffer that ends in a NUL.
        const std::string before = read.buffer == KeyBuffer::KeyNumber
                                       ? std::string("    \0", 5)
                                       : std::string(std::size_t(read.count), ' ');
        // For the key number, before holds the five bytes after the leading blank, since the key
        // is handed the buffer from there on. The length 5 is given because the constructor would
        // otherwise stop at the NUL.
        expected.push_back({read.address, read.count, before});
    }

    RecordingKey key;
    readKeyRecord(key, context);
    EXPECT_EQ(key.reads, expected);

    // The second pass shows that nothing survives from one call to the next: a buffer kept between
    // calls would now hold "#" characters.
    key.reads.clear();
    readKeyRecord(key, context);
    EXPECT_EQ(key.reads, expected);
}

// What each read reports: delivered or not, and the whole buffer after it, pattern included.
struct OutcomeCase
{
    const char* name;
    std::string memory;
    // One element per read in layout order; an empty initializer, as in "noMemory", means that no
    // read was delivered.
    std::array<bool, 10> delivered;
    std::array<std::string_view, 10> buffers;

    friend void PrintTo(const OutcomeCase& c, std::ostream* os) { *os << c.name; }
};

std::string cutAt(std::string memory, std::size_t end)
{
    // Meant for shortening: an end beyond the present size would append NULs, which the key would
    // then deliver.
    memory.resize(end);
    return memory;
}

class ReadOutcomeTest : public testing::TestWithParam<OutcomeCase>
{
};

TEST_P(ReadOutcomeTest, reportsEachReadInLayoutOrder)
{
    ImageKey key(GetParam().memory);
    RecordOutcomes outcomes;
    readKeyRecord(key, context, &outcomes);
    // The index also picks the expected values, so both arrays of the case must follow the layout
    // order.
    for (std::size_t i = 0; i < outcomes.size(); ++i) {
        SCOPED_TRACE("read " + std::to_string(i));
        // A read counts as delivered only when all its bytes arrive. With the memory cut at 33,
        // the date read gets four bytes: it reports false, yet its buffer holds "2024" followed by
        // six blanks.
        EXPECT_EQ(outcomes[i].delivered, GetParam().delivered[i]);
        EXPECT_EQ(outcomes[i].buffer, GetParam().buffers[i]);
    }
}

// The buffers show more than the record does. The product code arrives in two reads, of twelve and
// two bytes. The project number read takes ten bytes, "P123451111", of which the record keeps the
// first six. The payment buffer is two wide but only its first byte is read, so "1 " keeps a
// pattern blank. Case names become test names here and may hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    KeyRecord, ReadOutcomeTest,
    testing::Values(
        OutcomeCase{"wholeRecord",
                    fullKeyImage().bytes(),
                    {true, true, true, true, true, true, true, true, true, true},
                    {" K0042", "PTRPXJLKUDCX", "71", "2024/3/15 ", "SH", "11", "11", "P123451111",
                     "1 ", "1111111111"}},
        // The memory ends inside the date: that read delivers part, those after it nothing.
        OutcomeCase{"cutInsideTheDate",
                    cutAt(fullKeyImage().bytes(), 33),
                    {true, true, true, false, false, false, false, false, false, false},
                    {" K0042", "PTRPXJLKUDCX", "71", "2024      ", "  ", "  ", "  ", "          ",
                     "  ", "          "}},
        OutcomeCase{"noMemory",
                    "",
                    {},
                    {"     \0"sv, "            ", "  ", "          ", "  ", "  ", "  ",
                     "          ", "  ", "          "}}),
    [](const testing::TestParamInfo<OutcomeCase>& info) { return info.param.name; });

TEST(UsageTextTest, namesTheUsageTypes)
{
    EXPECT_EQ(usageText(UsageType::NetworkClient), u"网络客户端");
    EXPECT_EQ(usageText(UsageType::NetworkServer), u"网络服务器");
    // An unset usage has an empty text, not a placeholder, so a caller can show the result as it
    // is.
    EXPECT_EQ(usageText(UsageType::Unset), u"");
}

} // namespace
