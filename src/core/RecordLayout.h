#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

// Where the key record lives in key memory and how it is read: ten field groups, read one after
// the other, each into one of four buffers that are re-used from group to group.

// The buffers the groups are read into. Each is filled with its pattern right before every read
// into it, so a byte the key does not deliver reads as the pattern's byte.
enum class KeyBuffer
{
    KeyNumber, // six bytes: five blanks and a NUL, the key delivers from the second byte on
    Code,      // twelve blanks
    Short,     // two blanks
    Long,      // ten blanks
};

struct BufferShape
{
    std::string_view pattern; // the buffer's whole content before a read, its size included
    std::size_t readOffset;   // where in the buffer the key's bytes go
};

constexpr BufferShape shapeOf(KeyBuffer buffer)
{
    using namespace std::string_view_literals;
    switch (buffer) {
    case KeyBuffer::KeyNumber:
        return {"     \0"sv, 1};
    case KeyBuffer::Code:
        return {"            "sv, 0};
    case KeyBuffer::Short:
        return {"  "sv, 0};
    case KeyBuffer::Long:
        break;
    }
    return {"          "sv, 0};
}

// The field groups in read order, named after what they hold.
enum class FieldGroup
{
    KeyNumber,           // the key number
    ProductCode,         // product code, characters 1-12
    ProductCodeEnd,      // product code, characters 13-14
    RecordDate,          // the record date
    UsageAndMembership,  // 1: usage type, 2: membership
    GspAndTrial,         // 1: GSP option, 2: the trial flag
    SupervisedAndRemote, // 1: the supervised-edition flag, 2: the remote-edition flag
    ProjectNumber, // 1-6: project number; 7-10, read again by the next two groups, unused here
    PaymentMode,   // the payment mode
    Packs,         // one flag per pack
};

struct GroupRead
{
    FieldGroup group;
    std::int32_t address; // key-memory address of the group's first byte
    std::int32_t count;   // bytes read
    KeyBuffer buffer;
};

inline constexpr std::array<GroupRead, 10> recordLayout{{
    {FieldGroup::KeyNumber, 10, 5, KeyBuffer::KeyNumber},
    {FieldGroup::ProductCode, 15, 12, KeyBuffer::Code},
    {FieldGroup::ProductCodeEnd, 27, 2, KeyBuffer::Short},
    {FieldGroup::RecordDate, 29, 10, KeyBuffer::Long},
    {FieldGroup::UsageAndMembership, 42, 2, KeyBuffer::Short},
    {FieldGroup::GspAndTrial, 44, 2, KeyBuffer::Short},
    {FieldGroup::SupervisedAndRemote, 46, 2, KeyBuffer::Short},
    {FieldGroup::ProjectNumber, 48, 10, KeyBuffer::Long},
    {FieldGroup::PaymentMode, 54, 1, KeyBuffer::Short},
    {FieldGroup::Packs, 55, 10, KeyBuffer::Long},
}};

static_assert(
    [] {
        for (std::size_t i = 0; i < recordLayout.size(); ++i) {
            if (static_cast<std::size_t>(recordLayout[i].group) != i)
                return false;
        }
        return true;
    }(),
    "the layout lists the groups in the order of FieldGroup");

// The read of `group`; every group is read exactly once.
constexpr const GroupRead& readOf(FieldGroup group)
{
    return recordLayout[static_cast<std::size_t>(group)];
}

// The first key-memory address past the record.
constexpr std::int32_t recordEnd()
{
    std::int32_t end = 0;
    for (const GroupRead& read : recordLayout)
        end = read.address + read.count > end ? read.address + read.count : end;
    return end;
}
