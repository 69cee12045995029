/*
 * Walks recordLayout once, reading each group into a shared buffer and turning its bytes into
 * fields of the record. A failed read doesn't stop the walk: the buffer's pattern then goes
 * through the same rules, so blanks become unset flags and an unknown edition. The turns depend on
 * their order, because the product code is gathered over two of them before it is looked up.
 */
#include "KeyRecord.h"

#include "EditionTable.h"
#include "KeyMemory.h"
#include "RecordLayout.h"
#include "TextDecoder.h"

#include <algorithm>
#include <span>

namespace {

// Checked at compile time because key.read gets a bare pointer and can't know the buffer's end.
// The key number fits exactly: offset 1 plus 5 bytes makes its 6.
static_assert(
    [] {
        for (const GroupRead& read : recordLayout) {
            const BufferShape shape = shapeOf(read.buffer);
            // The count is tested before the cast: a count of -1 would wrap, and with offset 1 the
            // sum would be 0 and pass.
            if (read.count < 1 || shape.readOffset + std::size_t(read.count) > shape.pattern.size())
                return false;
        }
        return true;
    }(),
    "every group fits the buffer it is read into");

template <KeyBuffer Kind> using BufferFor = std::array<char, shapeOf(Kind).pattern.size()>;

// The four buffers of one read command.
struct Buffers
{
    BufferFor<KeyBuffer::KeyNumber> keyNumber;
    BufferFor<KeyBuffer::Code> code;
    BufferFor<KeyBuffer::Short> shortBuffer;
    BufferFor<KeyBuffer::Long> longBuffer;

    // Long is returned after the switch, so every path returns a buffer.
    std::span<char> operator[](KeyBuffer buffer)
    {
        switch (buffer) {
        case KeyBuffer::KeyNumber:
            return keyNumber;
        case KeyBuffer::Code:
            return code;
        case KeyBuffer::Short:
            return shortBuffer;
        case KeyBuffer::Long:
            break;
        }
        return longBuffer;
    }
};

// A flag is set by "1" and by nothing else.
bool isSet(char flag)
{
    return flag == '1';
}

UsageType usageOf(char usage)
{
    switch (usage) {
    case 'I':
        return UsageType::NetworkClient;
    case 'S':
        return UsageType::NetworkServer;
    default:
        return UsageType::Unset;
    }
}

// Without a NUL, find gives npos and substr keeps the whole text.
std::string_view upToNul(std::string_view bytes)
{
    return bytes.substr(0, bytes.find('\0'));
}

} // namespace

std::u16string_view usageText(UsageType usage)
{
    switch (usage) {
    case UsageType::NetworkClient:
        return u"网络客户端";
    case UsageType::NetworkServer:
        return u"网络服务器";
    case UsageType::Unset:
        break;
    }
    return {};
}

KeyRecord readKeyRecord(KeyMemory& key, const RecordContext& context, RecordOutcomes* outcomes)
{
    Buffers buffers;
    KeyRecord record;
    std::string productCode;

    for (const GroupRead& read : recordLayout) {
        const std::span<char> buffer = buffers[read.buffer];
        const BufferShape shape = shapeOf(read.buffer);
        // Five groups share the short buffer; without the refill, a byte not delivered would show
        // the previous group's value.
        std::copy(shape.pattern.begin(), shape.pattern.end(), buffer.begin());
        const bool delivered = key.read(read.address, read.count, buffer.data() + shape.readOffset);
        const std::string_view bytes(buffer.data(), buffer.size());
        // Copied now, since a later group may overwrite the buffer.
        if (outcomes != nullptr)
            (*outcomes)[static_cast<std::size_t>(read.group)] = {delivered, std::string(bytes)};

        switch (read.group) {
        case FieldGroup::KeyNumber:
            record.keyNumber = context.decoder.decode(upToNul(bytes));
            break;
        case FieldGroup::ProductCode:
            productCode = bytes;
            break;
        case FieldGroup::ProductCodeEnd:
            // Twelve characters plus these two make the fourteen that editionFor compares.
            productCode += bytes;
            record.edition = editionFor(productCode);
            break;
        case FieldGroup::RecordDate:
            record.recordDate =
                strToDate(context.decoder.decode(bytes), context.dateFormat, context.today);
            break;
        case FieldGroup::UsageAndMembership:
            record.usage = usageOf(bytes[0]);
            record.member = bytes[1] == 'H';
            break;
        case FieldGroup::GspAndTrial:
            record.gsp = isSet(bytes[0]);
            record.trial = isSet(bytes[1]);
            break;
        case FieldGroup::SupervisedAndRemote:
            record.supervised = isSet(bytes[0]);
            record.remote = isSet(bytes[1]);
            break;
        case FieldGroup::ProjectNumber:
            // The group reads addresses 48 to 57, but 54 onwards belongs to the payment mode and
            // the packs.
            record.projectNumber = context.decoder.decode(bytes.substr(0, 6));
            break;
        case FieldGroup::PaymentMode:
            record.leased = isSet(bytes[0]);
            break;
        case FieldGroup::Packs:
            std::transform(bytes.begin(), bytes.begin() + record.packs.size(), record.packs.begin(),
                           isSet);
            break;
        }
    }
    return record;
}
