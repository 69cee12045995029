#pragma once

#include "EditionTable.h"
#include "KeyImage.h"
#include "KeyMemory.h"
#include "VirtualKey.h"

#include <QByteArray>
#include <filesystem>
#include <vector>

// Seven virtual keys on disk that between them take every branch of the read command and of
// the edition rule: base, SMS and unlisted editions, no key, a key cut short, NULs and
// malformed GB2312 bytes, dates that convert and dates that do not. The key attached changes
// with next(), so that a run of read commands sees them all in turn.
class RotatingKey : public KeyMemory
{
public:
    RotatingKey()
    {
        const std::vector<QByteArray> bytes = images();
        m_files = std::vector<KeyImageFile>(bytes.size());
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            m_files[i].write(bytes[i]);
            m_keys.emplace_back(std::filesystem::path(m_files[i].path().toStdString()));
        }
    }

    std::size_t size() const { return m_keys.size(); }
    void next() { m_current = (m_current + 1) % m_keys.size(); }

    bool read(std::int32_t address, std::int32_t count, char* buffer) override
    {
        return m_keys[m_current].read(address, count, buffer);
    }

private:
    static QByteArray codeOf(const Edition& entry)
    {
        return QByteArray(entry.code.data(), static_cast<qsizetype>(entry.code.size()));
    }

    static std::vector<QByteArray> images()
    {
        return {
            KeyImage()
                .put(FieldGroup::KeyNumber, "10001")
                .put(FieldGroup::ProductCode, codeOf(editionTable[0]))
                .put(FieldGroup::RecordDate, "2024/03/15")
                .put(FieldGroup::UsageAndMembership, "SH")
                .put(FieldGroup::GspAndTrial, "11")
                .put(FieldGroup::SupervisedAndRemote, "11")
                .put(FieldGroup::ProjectNumber, "PRJ001")
                .put(FieldGroup::PaymentMode, "1")
                .put(FieldGroup::Packs, "1111111111")
                .bytes(),
            KeyImage()
                .put(FieldGroup::KeyNumber, "10002")
                .put(FieldGroup::ProductCode, codeOf(editionTable[44]))
                .put(FieldGroup::RecordDate, "2025/1/2  ")
                .put(FieldGroup::UsageAndMembership, "I ")
                .put(FieldGroup::Packs, "0000001000")
                .bytes(),
            KeyImage()
                .put(FieldGroup::KeyNumber, "10003")
                .put(FieldGroup::ProductCode, codeOf(editionTable[19]))
                .put(FieldGroup::RecordDate, "1999/12/31")
                .put(FieldGroup::UsageAndMembership, "xH")
                .put(FieldGroup::ProjectNumber, "\xCF\xEE\xC4\xBF"
                                                "01")
                .bytes(),
            QByteArray(),
            KeyImage()
                .put(FieldGroup::KeyNumber, "10005")
                .put(FieldGroup::ProductCode, codeOf(editionTable[3]).left(8))
                .bytes(),
            KeyImage()
                .put(FieldGroup::KeyNumber, QByteArray("1\0"
                                                       "003",
                                                       5))
                .put(FieldGroup::ProductCode, QByteArray(14, '\0'))
                .put(FieldGroup::RecordDate, QByteArray("2024/03/15\0", 10))
                .put(FieldGroup::ProjectNumber, QByteArray("\xFF\x80\x81\0\xA1", 5))
                .put(FieldGroup::Packs, QByteArray("1\0"
                                                   "1\0"
                                                   "1\0"
                                                   "1\0"
                                                   "1\0",
                                                   10))
                .bytes(),
            KeyImage()
                .put(FieldGroup::KeyNumber, "10007")
                .put(FieldGroup::ProductCode, codeOf(editionTable[50]))
                .put(FieldGroup::RecordDate, "2024/02/30")
                .put(FieldGroup::UsageAndMembership, "S ")
                .put(FieldGroup::GspAndTrial, "1 ")
                .put(FieldGroup::SupervisedAndRemote, " 1")
                .put(FieldGroup::Packs, "0101010101")
                .bytes(),
        };
    }

    std::vector<KeyImageFile> m_files;
    std::vector<VirtualKey> m_keys;
    std::size_t m_current = 0;
};
