#include "RecordJson.h"

#include "EditionTable.h"
#include "PathText.h"
#include "RecordLayout.h"
#include "Utf8.h"
#include "Utf8Character.h"
#include "WindowWords.h"

#include <array>
#include <chrono>
#include <cstdio>
#include <variant>

namespace {

namespace W = WindowWords;

constexpr std::string_view replacementCharacter = "\xef\xbf\xbd"; // U+FFFD

// `bytes` as a JSON string in strict UTF-8, whatever they hold: each byte that is no part of a
// UTF-8 character (a Linux path may hold any) becomes U+FFFD, and each control character is
// escaped, DEL and C1 too, so that printing the JSON sends a terminal no command.
std::string string(std::string_view bytes)
{
    std::string out = "\"";
    while (!bytes.empty()) {
        const Utf8Character character = firstUtf8Character(bytes);
        if (character.length == 0) {
            out += replacementCharacter;
            bytes.remove_prefix(1);
            continue;
        }
        const char32_t c = character.codePoint;
        if (c == U'"' || c == U'\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (isControlCharacter(c)) {
            std::array<char, 7> escaped{};
            std::snprintf(escaped.data(), escaped.size(), "\\u%04x", static_cast<unsigned>(c));
            out += escaped.data();
        } else {
            out.append(bytes.substr(0, character.length));
        }
        bytes.remove_prefix(character.length);
    }
    return out + "\"";
}

std::string string(std::u16string_view text)
{
    return string(utf8(text));
}

std::string boolean(bool value)
{
    return value ? "true" : "false";
}

std::string hex(std::string_view bytes)
{
    static constexpr char digits[] = "0123456789abcdef";
    std::string out;
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        out += digits[byte >> 4];
        out += digits[byte & 0xF];
    }
    return out;
}

std::string isoDate(std::chrono::year_month_day date)
{
    // The picker's dates have four-digit years, so the text is always ten characters.
    std::array<char, 16> text{};
    std::snprintf(text.data(), text.size(), "%04d-%02u-%02u", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
    return text.data();
}

// A text field shows its text up to the first NUL.
std::u16string_view shown(std::u16string_view text)
{
    return text.substr(0, text.find(u'\0'));
}

constexpr std::array<std::string_view, 10> groupNames{
    "keyNumber",   "productCode",         "productCodeEnd", "recordDate",  "usageAndMembership",
    "gspAndTrial", "supervisedAndRemote", "projectNumber",  "paymentMode", "packs"};

std::string_view sourceKind(KeySource::Kind kind)
{
    switch (kind) {
    case KeySource::Kind::Image:
        return "image";
    case KeySource::Kind::Driver:
        return "driver";
    case KeySource::Kind::None:
        break;
    }
    return "none";
}

std::string value(const FieldValue& value)
{
    if (const bool* checked = std::get_if<bool>(&value))
        return boolean(*checked);
    return string(std::get<std::string>(value));
}

std::string_view outcomeName(ReadReport::Outcome outcome)
{
    switch (outcome) {
    case ReadReport::Outcome::Complete:
        return "complete";
    case ReadReport::Outcome::Partial:
        return "partial";
    case ReadReport::Outcome::NoKey:
        break;
    }
    return "none";
}

} // namespace

std::string recordJson(const ReadReport& report, const KeySource& source,
                       const RecordJsonAdditions& additions)
{
    const KeyRecord& record = report.record;
    const Edition* edition = record.edition;
    std::string json = "{\n";
    json += "  \"format\": " + std::to_string(recordJsonVersion) + ",\n";
    json += "  \"source\": {\"kind\": " + string(sourceKind(source.kind)) + ", \"path\": " +
            (source.kind == KeySource::Kind::None ? std::string("null")
                                                  : string(pathText(source.path))) +
            "},\n";
    json += "  \"reads\": " + string(outcomeName(report.outcome())) + ",\n";
    json += "  \"keyNumber\": " + string(shown(record.keyNumber)) + ",\n";
    json += "  \"edition\": {\"code\": " + string(report.editionCode) +
            ", \"name\": " + (edition ? string(edition->text) : std::string("null")) +
            ", \"position\": " + (edition ? std::to_string(edition->item) : std::string("null")) +
            "},\n";
    json += "  \"recordDate\": {\"text\": " + string(report.dateText) +
            ", \"date\": " + (report.date ? string(isoDate(*report.date)) : std::string("null")) +
            ", \"shown\": " + (report.date ? string(report.shownDate) : std::string("null")) +
            "},\n";
    json += "  \"membership\": " + string(record.member ? W::member : W::nonMember) + ",\n";
    json += "  \"gsp\": {\"value\": " + string(record.gsp ? W::gspOn : W::gspOff) +
            ", \"shown\": " + boolean(report.gspShown) + "},\n";
    json += "  \"usage\": " + string(usageText(record.usage)) + ",\n";
    json += "  \"remote\": " + boolean(record.remote) + ",\n";
    json += "  \"trial\": " + boolean(record.trial) + ",\n";
    json += "  \"supervised\": " + boolean(record.supervised) + ",\n";
    json += "  \"paymentMode\": " + string(record.leased ? W::leased : W::boughtOutright) + ",\n";
    json += "  \"packs\": [\n";
    for (std::size_t i = 0; i < record.packs.size(); ++i) {
        json += "    {\"name\": " + string(W::packNames[i]) +
                ", \"checked\": " + boolean(record.packs[i]) +
                ", \"shown\": " + boolean(i != W::smsPack || report.smsPackShown) + "}" +
                (i + 1 < record.packs.size() ? ",\n" : "\n");
    }
    json += "  ],\n";
    json += "  \"projectNumber\": " + string(shown(record.projectNumber)) + ",\n";
    json += "  \"keyReads\": [\n";
    for (std::size_t i = 0; i < recordLayout.size(); ++i) {
        const GroupRead& read = recordLayout[i];
        json += "    {\"group\": " + string(groupNames[i]) +
                ", \"address\": " + std::to_string(read.address) +
                ", \"count\": " + std::to_string(read.count) +
                ", \"delivered\": " + boolean(report.reads[i].delivered) +
                ", \"buffer\": " + string(hex(report.reads[i].buffer)) + "}" +
                (i + 1 < recordLayout.size() ? ",\n" : "\n");
    }
    json += "  ]";
    if (additions.savedImage)
        json += ",\n  \"savedImage\": " + string(pathText(*additions.savedImage));
    if (additions.differences) {
        json += ",\n  \"differences\": [";
        const std::vector<FieldDifference>& differences = *additions.differences;
        for (std::size_t i = 0; i < differences.size(); ++i) {
            json += std::string(i == 0 ? "\n" : ",\n") +
                    "    {\"field\": " + string(differences[i].label) +
                    ", \"expected\": " + value(differences[i].expected) +
                    ", \"read\": " + value(differences[i].read) + "}";
        }
        json += differences.empty() ? "]" : "\n  ]";
    }
    json += "\n}\n";
    return json;
}
