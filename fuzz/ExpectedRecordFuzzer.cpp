// The record --expect reads, from any bytes: the JSON parser takes only strict UTF-8 and gives
// back strings in strict UTF-8, never nests deeper than its limit, and what it takes, written out
// again, parses to the same value; the record's fields taken from any value it gives are the
// record's fields, or the member that is missing.
//
// Input: the bytes of the file --expect names.

#include "JsonValue.h"
#include "RecordComparison.h"
#include "Utf8Character.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <variant>

namespace {

[[noreturn]] void fail(const char* rule, std::string_view input)
{
    std::fprintf(stderr, "the JSON reader broke a rule: %s\n%.*s\n", rule,
                 static_cast<int>(input.size()), input.data());
    std::abort();
}

// `text` as a JSON string, every character other than the quote, the backslash and C0 as it is.
std::string quoted(std::string_view text)
{
    std::string out = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            char escaped[7];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(c));
            out += escaped;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

std::string written(const JsonValue& value)
{
    switch (value.kind) {
    case JsonValue::Kind::Null:
        return "null";
    case JsonValue::Kind::Boolean:
        return value.boolean ? "true" : "false";
    case JsonValue::Kind::Number:
        return value.text;
    case JsonValue::Kind::String:
        return quoted(value.text);
    case JsonValue::Kind::Array: {
        std::string out = "[";
        for (const JsonValue& item : value.items)
            out += (out.size() > 1 ? "," : "") + written(item);
        return out + "]";
    }
    case JsonValue::Kind::Object:
        break;
    }
    std::string out = "{";
    for (const auto& [name, member] : value.members)
        out += (out.size() > 1 ? "," : "") + quoted(name) + ":" + written(member);
    return out + "}";
}

bool same(const JsonValue& a, const JsonValue& b)
{
    if (a.kind != b.kind || a.boolean != b.boolean || a.text != b.text ||
        a.items.size() != b.items.size() || a.members.size() != b.members.size())
        return false;
    for (std::size_t i = 0; i < a.items.size(); ++i) {
        if (!same(a.items[i], b.items[i]))
            return false;
    }
    for (std::size_t i = 0; i < a.members.size(); ++i) {
        if (a.members[i].name != b.members[i].name || !same(a.members[i].value, b.members[i].value))
            return false;
    }
    return true;
}

// The deepest nesting in `value`, and whether every string in it is UTF-8.
int depthOf(const JsonValue& value, bool& utf8)
{
    utf8 = utf8 && isUtf8(value.text);
    int deepest = 0;
    for (const JsonValue& item : value.items)
        deepest = std::max(deepest, depthOf(item, utf8));
    for (const auto& [name, member] : value.members) {
        utf8 = utf8 && isUtf8(name);
        deepest = std::max(deepest, depthOf(member, utf8));
    }
    return value.kind == JsonValue::Kind::Array || value.kind == JsonValue::Kind::Object
               ? deepest + 1
               : deepest;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::optional<JsonValue> parsed = parseJson(input);
    if (!parsed)
        return 0;

    std::string_view text = input;
    if (text.starts_with("\xef\xbb\xbf"))
        text.remove_prefix(3);
    if (!isUtf8(text))
        fail("only strict UTF-8 is taken", input);
    bool utf8 = true;
    if (depthOf(*parsed, utf8) > jsonDepthLimit)
        fail("nesting within the limit", input);
    if (!utf8)
        fail("strings come back in strict UTF-8", input);

    const std::optional<JsonValue> again = parseJson(written(*parsed));
    if (!again || !same(*parsed, *again))
        fail("what is taken, written again, parses to the same value", input);

    const auto fields = comparedFields(*parsed);
    if (const ComparedFields* record = std::get_if<ComparedFields>(&fields)) {
        const ComparedFields model = comparedFields(ReadReport{});
        if (record->size() != model.size())
            fail("a record has every field", input);
        for (std::size_t i = 0; i < model.size(); ++i) {
            if (record->at(i).label != model[i].label ||
                record->at(i).value.index() != model[i].value.index())
                fail("each field in its place, of its kind", input);
        }
        if (!fieldDifferences(*record, *record).empty())
            fail("a record does not differ from itself", input);
    } else if (std::get<std::string>(fields).empty()) {
        fail("a record that is not one names the member missing", input);
    }
    return 0;
}
