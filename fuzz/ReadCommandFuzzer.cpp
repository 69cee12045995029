// The key record read from an arbitrary key, checked against the field rules that hold whatever
// the key holds.
//
// Input layout:
//   bytes 0-1   field groups the key leaves undelivered, bit g for the g-th group in read order
//   then        the key's memory from address 0; a key delivers only the addresses it has, so a
//               short one is a key cut short

#include "CodePage936Decoder.h"
#include "EditionTable.h"
#include "KeyMemory.h"
#include "KeyRecord.h"
#include "RecordLayout.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string>

namespace {

[[noreturn]] void fail(const char* rule, const std::string& detail)
{
    std::fprintf(stderr, "the key record broke a rule: %s\n  %s\n", rule, detail.c_str());
    std::abort();
}

void check(bool holds, const char* rule, const std::string& detail = {})
{
    if (!holds)
        fail(rule, detail);
}

std::string hex(char byte)
{
    char text[8];
    std::snprintf(text, sizeof text, "0x%02x", static_cast<unsigned char>(byte));
    return text;
}

// Key memory made of fuzz bytes. It also checks how the reader calls it: once per field group,
// in the layout's order, at the group's address and for its count.
class FuzzedKey : public KeyMemory
{
public:
    FuzzedKey(std::span<const std::uint8_t> memory, unsigned undeliveredGroups)
        : m_memory(memory), m_undelivered(undeliveredGroups)
    {
    }

    // The byte a field reads at `offset` in `group`: the key's byte, or the blank pre-fill where
    // the key delivers nothing.
    char fieldByte(FieldGroup group, std::int32_t offset) const
    {
        if (!delivers(group))
            return ' ';
        const auto address = static_cast<std::size_t>(readOf(group).address + offset);
        return address < m_memory.size() ? static_cast<char>(m_memory[address]) : ' ';
    }

    bool read(std::int32_t address, std::int32_t count, char* buffer) override
    {
        check(m_reads < recordLayout.size(), "ten reads per record");
        const GroupRead& expected = recordLayout[m_reads++];
        check(address == expected.address && count == expected.count,
              "reads are the field groups of the record, in order",
              std::to_string(address) + "+" + std::to_string(count));
        if (!delivers(expected.group))
            return false;
        for (std::int32_t i = 0; i < count; ++i) {
            const auto at = static_cast<std::size_t>(address + i);
            if (at >= m_memory.size())
                return false;
            buffer[i] = static_cast<char>(m_memory[at]);
        }
        return true;
    }

    std::size_t reads() const { return m_reads; }

private:
    bool delivers(FieldGroup group) const
    {
        return (m_undelivered & (1u << static_cast<unsigned>(group))) == 0;
    }

    std::span<const std::uint8_t> m_memory;
    unsigned m_undelivered;
    std::size_t m_reads = 0;
};

bool isFlag(char byte)
{
    return byte == '1';
}

void checkRecord(const KeyRecord& record, const FuzzedKey& key)
{
    const auto bytes = [&](FieldGroup group) {
        std::string field;
        for (std::int32_t i = 0; i < readOf(group).count; ++i)
            field += key.fieldByte(group, i);
        return field;
    };

    const std::u16string& keyNumber = record.keyNumber;
    check(!keyNumber.empty() && keyNumber[0] == u' ' && keyNumber.size() <= 6 &&
              keyNumber.find(u'\0') == std::u16string::npos,
          "the key number is a blank, then at most five characters, and no NUL");

    const std::string productCode =
        bytes(FieldGroup::ProductCode) + bytes(FieldGroup::ProductCodeEnd);
    const auto entry = std::find_if(editionTable.begin(), editionTable.end(),
                                    [&](const Edition& e) { return e.code == productCode; });
    check(record.edition == (entry == editionTable.end() ? nullptr : &*entry),
          "the edition is the table's entry for exactly this code, or none", productCode);

    if (record.recordDate) {
        check(record.recordDate->ok() && int(record.recordDate->year()) >= 1 &&
                  int(record.recordDate->year()) <= 9999,
              "a record date is a calendar date in the years 1 to 9999");
        // Under the year/month/day format with '/', a date is digits, '/' and blanks only.
        for (const char byte : bytes(FieldGroup::RecordDate)) {
            check((byte >= '0' && byte <= '9') || byte == '/' || byte == ' ',
                  "a record date with any other byte is no date", hex(byte));
        }
    }

    const char usage = key.fieldByte(FieldGroup::UsageAndMembership, 0);
    check(record.usage == (usage == 'I'   ? UsageType::NetworkClient
                           : usage == 'S' ? UsageType::NetworkServer
                                          : UsageType::Unset),
          "usage type: I, S or nothing", hex(usage));
    const char membership = key.fieldByte(FieldGroup::UsageAndMembership, 1);
    check(record.member == (membership == 'H'), "a member exactly for H", hex(membership));

    const auto checkFlag = [&](bool set, FieldGroup group, std::int32_t offset, const char* rule) {
        const char byte = key.fieldByte(group, offset);
        check(set == isFlag(byte), rule, hex(byte));
    };
    checkFlag(record.gsp, FieldGroup::GspAndTrial, 0, "GSP exactly for 1");
    checkFlag(record.trial, FieldGroup::GspAndTrial, 1, "trial exactly for 1");
    checkFlag(record.supervised, FieldGroup::SupervisedAndRemote, 0, "supervised exactly for 1");
    checkFlag(record.remote, FieldGroup::SupervisedAndRemote, 1, "remote exactly for 1");
    checkFlag(record.leased, FieldGroup::PaymentMode, 0, "leased exactly for 1");
    for (std::size_t k = 0; k < record.packs.size(); ++k)
        checkFlag(record.packs[k], FieldGroup::Packs, std::int32_t(k), "a pack exactly for 1");

    check(record.projectNumber.size() <= 6,
          "the project number never holds more than its six bytes' characters");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::span<const std::uint8_t> input(data, size);
    const auto header = [&](std::size_t i) -> unsigned { return i < size ? input[i] : 0; };
    constexpr std::size_t headerSize = 2;

    FuzzedKey key(input.subspan(std::min(size, headerSize)), header(0) | (header(1) << 8));
    const CodePage936Decoder decoder;
    const std::chrono::year_month_day today{std::chrono::year(2026), std::chrono::June,
                                            std::chrono::day(6)};
    const KeyRecord record = readKeyRecord(key, {decoder, {u"yyyy/M/d", u'/'}, today});
    check(key.reads() == recordLayout.size(), "ten reads per record");
    checkRecord(record, key);
    return 0;
}
