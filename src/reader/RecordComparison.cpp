#include "RecordComparison.h"

#include "Utf8.h"
#include "WindowWords.h"

#include <array>
#include <cstddef>

namespace {

namespace W = WindowWords;

// A caption as a label: without the colon that leads to its field.
constexpr std::string_view label(std::string_view caption)
{
    for (const std::string_view colon : {"\uff1a", ":"}) {
        if (caption.ends_with(colon))
            return caption.substr(0, caption.size() - colon.size());
    }
    return caption;
}

// A text field shows its text up to the first NUL.
std::string shown(std::u16string_view text)
{
    return utf8(text.substr(0, text.find(u'\0')));
}

// Where each field is in the JSON record, in the window's order; the packs follow the usage.
struct JsonField
{
    std::string_view label;
    std::string_view member;
    std::string_view inner; // the member of `member` that holds the value, if any
};

constexpr std::array<JsonField, 10> fieldsBeforePacks{{
    {label(W::keyNumber), "keyNumber", ""},
    {label(W::edition), "edition", "code"},
    {label(W::recordDate), "recordDate", "text"},
    {label(W::membership), "membership", ""},
    {label(W::gsp), "gsp", "value"},
    {label(W::usage), "usage", ""},
    {label(W::remote), "remote", ""},
    {label(W::trial), "trial", ""},
    {label(W::supervised), "supervised", ""},
    {label(W::paymentMode), "paymentMode", ""},
}};

std::optional<FieldValue> valueOf(const JsonValue* value)
{
    if (value == nullptr)
        return std::nullopt;
    if (value->kind == JsonValue::Kind::String)
        return value->text;
    if (value->kind == JsonValue::Kind::Boolean)
        return value->boolean;
    return std::nullopt;
}

} // namespace

ComparedFields comparedFields(const ReadReport& report)
{
    const KeyRecord& record = report.record;
    ComparedFields fields{
        {label(W::keyNumber), shown(record.keyNumber)},
        {label(W::edition), utf8(report.editionCode)},
        {label(W::recordDate), utf8(report.dateText)},
        {label(W::membership), std::string(record.member ? W::member : W::nonMember)},
        {label(W::gsp), std::string(record.gsp ? W::gspOn : W::gspOff)},
        {label(W::usage), utf8(usageText(record.usage))},
        {label(W::remote), record.remote},
        {label(W::trial), record.trial},
        {label(W::supervised), record.supervised},
        {label(W::paymentMode), std::string(record.leased ? W::leased : W::boughtOutright)},
    };
    for (std::size_t i = 0; i < record.packs.size(); ++i)
        fields.push_back({W::packNames[i], record.packs[i]});
    fields.push_back({label(W::projectNumber), shown(record.projectNumber)});
    return fields;
}

std::variant<ComparedFields, std::string> comparedFields(const JsonValue& record)
{
    ComparedFields fields;
    for (const JsonField& field : fieldsBeforePacks) {
        const JsonValue* member = record.member(field.member);
        if (!field.inner.empty() && member != nullptr)
            member = member->member(field.inner);
        const std::optional<FieldValue> value = valueOf(member);
        if (!value) {
            std::string path(field.member);
            return field.inner.empty() ? path : path + "." + std::string(field.inner);
        }
        fields.push_back({field.label, *value});
    }
    const JsonValue* packs = record.member("packs");
    if (packs == nullptr || packs->kind != JsonValue::Kind::Array ||
        packs->items.size() != W::packNames.size())
        return std::string("packs");
    for (std::size_t i = 0; i < W::packNames.size(); ++i) {
        const JsonValue* checked = packs->items[i].member("checked");
        if (checked == nullptr || checked->kind != JsonValue::Kind::Boolean)
            return "packs[" + std::to_string(i) + "].checked";
        fields.push_back({W::packNames[i], checked->boolean});
    }
    const std::optional<FieldValue> project = valueOf(record.member("projectNumber"));
    if (!project || !std::holds_alternative<std::string>(*project))
        return std::string("projectNumber");
    fields.push_back({label(W::projectNumber), *project});

    // A text where the record has a check box, or the other way round, is no record's.
    const ComparedFields model = comparedFields(ReadReport{});
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (fields[i].value.index() != model[i].value.index())
            return fieldsBeforePacks.size() > i ? std::string(fieldsBeforePacks[i].member)
                                                : std::string("packs");
    }
    return fields;
}

std::vector<FieldDifference> fieldDifferences(const ComparedFields& expected,
                                              const ComparedFields& read)
{
    std::vector<FieldDifference> differences;
    for (std::size_t i = 0; i < expected.size() && i < read.size(); ++i) {
        if (expected[i].value != read[i].value)
            differences.push_back({read[i].label, expected[i].value, read[i].value});
    }
    return differences;
}
