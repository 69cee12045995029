#pragma once

#include "EditionTable.h"
#include "KeyImageFile.h"
#include "KeyMemory.h"
#include "VirtualKey.h"

#include <filesystem>
#include <string>
#include <string_view>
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
        const std::vector<KeyImage> keys = images();
        m_files = std::vector<KeyImageFile>(keys.size());
        for (std::size_t i = 0; i < keys.size(); ++i) {
            m_files[i].write(keys[i]);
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
    // Each key number tells the key apart; the empty image is the key that delivers nothing.
    static std::vector<KeyImage> images()
    {
        using namespace std::string_view_literals;
        return {
            fullKeyImage().put(FieldGroup::KeyNumber, "10001"),
            KeyImage()
                .put(FieldGroup::KeyNumber, "10002")
                .put(FieldGroup::ProductCode, editionTable[44].code)
                .put(FieldGroup::RecordDate, "2025/1/2  ")
                .put(FieldGroup::UsageAndMembership, "I ")
                .put(FieldGroup::Packs, "0000001000"),
            KeyImage()
                .put(FieldGroup::KeyNumber, "10003")
                .put(FieldGroup::ProductCode, editionTable[19].code)
                .put(FieldGroup::RecordDate, "1999/12/31")
                .put(FieldGroup::UsageAndMembership, "xH")
                .put(FieldGroup::ProjectNumber, "\xCF\xEE\xC4\xBF"
                                                "01"),
            KeyImage(),
            KeyImage()
                .put(FieldGroup::KeyNumber, "10005")
                .put(FieldGroup::ProductCode, editionTable[3].code.substr(0, 8)),
            KeyImage()
                .put(FieldGroup::KeyNumber, "1\0"
                                            "003"sv)
                .put(FieldGroup::ProductCode, std::string(14, '\0'))
                .put(FieldGroup::RecordDate, "2024/03/15")
                .put(FieldGroup::ProjectNumber, "\xFF\x80\x81\0\xA1"sv)
                .put(FieldGroup::Packs, "1\0"
                                        "1\0"
                                        "1\0"
                                        "1\0"
                                        "1\0"sv),
            KeyImage()
                .put(FieldGroup::KeyNumber, "10007")
                .put(FieldGroup::ProductCode, editionTable[50].code)
                .put(FieldGroup::RecordDate, "2024/02/30")
                .put(FieldGroup::UsageAndMembership, "S ")
                .put(FieldGroup::GspAndTrial, "1 ")
                .put(FieldGroup::SupervisedAndRemote, " 1")
                .put(FieldGroup::Packs, "0101010101"),
        };
    }

    std::vector<KeyImageFile> m_files;
    std::vector<VirtualKey> m_keys;
    std::size_t m_current = 0;
};
