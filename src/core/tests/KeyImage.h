#pragma once

#include "EditionTable.h"
#include "KeyMemory.h"
#include "RecordLayout.h"

#include <algorithm>
#include <string>
#include <string_view>

// A key's memory built up field group by field group. Addresses below the highest one written
// hold blanks unless set; the memory ends after the last byte set, so a key that "delivers
// nothing" past that point is easy to make.
class KeyImage
{
public:
    KeyImage& put(std::int32_t address, std::string_view bytes)
    {
        const auto end = static_cast<std::size_t>(address) + bytes.size();
        if (m_bytes.size() < end)
            m_bytes.resize(end, ' ');
        m_bytes.replace(static_cast<std::size_t>(address), bytes.size(), bytes);
        return *this;
    }
    KeyImage& put(FieldGroup group, std::string_view bytes)
    {
        return put(readOf(group).address, bytes);
    }

    const std::string& bytes() const { return m_bytes; }

private:
    std::string m_bytes;
};

// The edition of fullKeyImage(): 医药经营管理 网络版, a base edition, so the GSP controls show.
inline const Edition& networkEdition = editionTable[2];

// The key most tests start from: every field group set, each to a value that shows otherwise
// than a key that delivers nothing, every flag "1". A test that needs another value puts it
// over this one.
inline KeyImage fullKeyImage()
{
    return KeyImage()
        .put(FieldGroup::KeyNumber, "K0042")
        .put(FieldGroup::ProductCode, networkEdition.code)
        .put(FieldGroup::RecordDate, "2024/3/15 ")
        .put(FieldGroup::UsageAndMembership, "SH")
        .put(FieldGroup::GspAndTrial, "11")
        .put(FieldGroup::SupervisedAndRemote, "11")
        .put(FieldGroup::ProjectNumber, "P12345")
        .put(FieldGroup::PaymentMode, "1")
        .put(FieldGroup::Packs, "1111111111");
}

// Key memory held in a string: delivers the bytes it has, like a key that is cut short.
class ImageKey : public KeyMemory
{
public:
    explicit ImageKey(std::string bytes) : m_bytes(std::move(bytes)) {}

    bool read(std::int32_t address, std::int32_t count, char* buffer) override
    {
        if (address < 0 || count <= 0 || static_cast<std::size_t>(address) >= m_bytes.size())
            return false;
        const std::size_t available = m_bytes.size() - static_cast<std::size_t>(address);
        const std::size_t delivered = std::min(available, static_cast<std::size_t>(count));
        std::copy_n(m_bytes.data() + address, delivered, buffer);
        return delivered == static_cast<std::size_t>(count);
    }

private:
    std::string m_bytes;
};
