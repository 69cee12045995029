// The record as JSON, from any text in its fields and any bytes in its path: what comes out is
// strict UTF-8, parses as JSON by the letter of RFC 8259, holds no control character unescaped,
// has the members the schema requires, and gives back the path and the key's text as they went
// in wherever they were well-formed.
//
// Input, taken by FuzzedDataProvider: the source's kind and path, the five text fields (UTF-16,
// lone surrogates included), the edition, the date, the flags, and each read's outcome and
// buffer.

#include "EditionTable.h"
#include "KeySource.h"
#include "PathText.h"
#include "ReadReport.h"
#include "RecordJson.h"
#include "RecordLayout.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fuzzer/FuzzedDataProvider.h>
#include <optional>
#include <string>
#include <vector>

namespace {

// Aborting is what makes the fuzzer record the input as a failure; the whole JSON is printed
// first.
[[noreturn]] void fail(const char* rule, const std::string& json)
{
    std::fprintf(stderr, "the record's JSON broke a rule: %s\n%s\n", rule, json.c_str());
    std::abort();
}

// The code points of `bytes`, or nothing when they are not strict UTF-8: no stray continuation
// byte, no overlong form, no surrogate, nothing past U+10FFFF, nothing cut short. Written apart
// from the program's own reading of UTF-8, so that a fault there shows here.
std::optional<std::u32string> strictUtf8(std::string_view bytes)
{
    std::u32string text;
    // The loop header has no step: i moves on by the sequence's length at the end of each pass.
    for (std::size_t i = 0; i < bytes.size();) {
        // Counts from the current sequence's first byte. The cast matters where char is signed, as
        // bytes from 0x80 up would compare as negative.
        const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(bytes[i + k]); };
        std::size_t length;
        char32_t c;
        if (byte(0) < 0x80) {
            length = 1, c = byte(0);
        } else if (byte(0) >= 0xC2 && byte(0) <= 0xDF) {
            length = 2, c = byte(0) & 0x1F;
        } else if (byte(0) >= 0xE0 && byte(0) <= 0xEF) {
            length = 3, c = byte(0) & 0x0F;
        } else if (byte(0) >= 0xF0 && byte(0) <= 0xF4) {
            length = 4, c = byte(0) & 0x07;
        } else {
            return std::nullopt;
        }
        // Must come before the loop below, which reads the continuation bytes without a bounds
        // check of its own.
        if (i + length > bytes.size())
            return std::nullopt;
        for (std::size_t k = 1; k < length; ++k) {
            if ((byte(k) & 0xC0) != 0x80)
                return std::nullopt;
            // Each continuation byte adds six bits: E2 82 AC gives 0x2, then 0x82, then 0x20AC.
            c = c << 6 | (byte(k) & 0x3F);
        }
        // Indexed by length, so entry 0 is never used. E0 80 80 decodes to 0, below the 0x800 that
        // three bytes need, and is refused as overlong; F4 90 80 80 decodes to 0x110000 and is
        // refused as too large.
        const char32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
        if (c < smallest[length] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
            return std::nullopt;
        text += c;
        i += length;
    }
    return text;
}

// One parsed value with all its children. A number or a boolean keeps only its kind, since no
// check here looks at its value.
struct Json
{
    enum class Kind
    {
        Null,
        Boolean,
        Number,
        String,
        Array,
        Object
    };

    Kind kind = Kind::Null;
    std::u32string string;
    std::vector<Json> items;          // an array's items, an object's values
    std::vector<std::u32string> keys; // an object's names, one for each value

    // Gives the first match if a name is repeated, and null for a value that is no object, as its
    // keys are empty. The pointer is into this value's own items, so it lasts only while they stay
    // unchanged.
    const Json* member(std::u32string_view name) const
    {
        for (std::size_t i = 0; i < keys.size(); ++i) {
            if (keys[i] == name)
                return &items[i];
        }
        return nullptr;
    }
};

// A strict parser of RFC 8259: nothing it does not define is taken.
class Parser
{
public:
    // Both arguments are kept by reference and must outlive the parser. The JSON bytes serve only
    // for the failure message; parsing runs on the code points.
    Parser(std::u32string_view text, const std::string& json) : m_text(text), m_json(json) {}

    // Good for one call, as the position is never reset. The trailing blanks() takes the line
    // break that ends the record, and anything left after that is a failure.
    Json document()
    {
        Json value = this->value();
        blanks();
        if (m_at != m_text.size())
            fail("nothing follows the value");
        return value;
    }

private:
    // The :: is needed because this member hides the free function of the same name.
    [[noreturn]] void fail(const char* rule) const { ::fail(rule, m_json); }

    // At the end it gives NUL, which starts no value and is neither digit nor blank, so callers
    // can look ahead without a bounds check. Consuming is left to next(), which fails at the end.
    char32_t peek() const { return m_at < m_text.size() ? m_text[m_at] : U'\0'; }

    char32_t next()
    {
        if (m_at >= m_text.size())
            fail("the text ends inside a value");
        return m_text[m_at++];
    }

    void expect(char32_t c)
    {
        if (next() != c)
            fail("the grammar's punctuation");
    }

    void blanks()
    {
        while (m_at < m_text.size() &&
               (peek() == U' ' || peek() == U'\t' || peek() == U'\n' || peek() == U'\r'))
            ++m_at;
    }

    void word(std::u32string_view expected)
    {
        for (const char32_t c : expected)
            expect(c);
    }

    static bool isDigit(char32_t c) { return c >= U'0' && c <= U'9'; }

    // Takes at least one digit, so "1." and "1e" fail here.
    void digits()
    {
        if (!isDigit(peek()))
            fail("a number's digits");
        while (isDigit(peek()))
            ++m_at;
    }

    unsigned hexDigit()
    {
        const char32_t c = next();
        if (isDigit(c))
            return c - U'0';
        if (c >= U'a' && c <= U'f')
            return c - U'a' + 10;
        if (c >= U'A' && c <= U'F')
            return c - U'A' + 10;
        fail("four hex digits after \\u");
    }

    // The four digits build up from the left: 20ac goes 0x2, 0x20, 0x20a, 0x20ac. The result may
    // be half of a surrogate pair, which string() sorts out.
    char32_t unit()
    {
        char32_t value = 0;
        for (int i = 0; i < 4; ++i)
            value = value << 4 | hexDigit();
        return value;
    }

    // Returns the text with its escapes resolved to code points, the same form strictUtf8 gives,
    // so the two can be compared directly.
    std::u32string string()
    {
        expect(U'"');
        std::u32string out;
        for (;;) {
            const char32_t c = next();
            if (c == U'"')
                return out;
            if (c < 0x20)
                fail("no raw control character in a string");
            // Stricter than JSON itself, which allows these raw. Their escaped form passes,
            // because it arrives as a backslash and goes through the switch below.
            if (c == 0x7F || (c >= 0x80 && c <= 0x9F))
                fail("DEL and C1 escaped, so that a terminal takes no command from the record");
            if (c != U'\\') {
                out += c;
                continue;
            }
            switch (const char32_t escaped = next()) {
            case U'"':
            case U'\\':
            case U'/':
                out += escaped;
                break;
            case U'b':
                out += U'\b';
                break;
            case U'f':
                out += U'\f';
                break;
            case U'n':
                out += U'\n';
                break;
            case U'r':
                out += U'\r';
                break;
            case U't':
                out += U'\t';
                break;
            case U'u': {
                char32_t code = unit();
                // A low surrogate in a valid pair is consumed together with its high one below, so
                // one met here stands alone.
                if (code >= 0xDC00 && code <= 0xDFFF)
                    fail("no lone low surrogate");
                if (code >= 0xD800 && code <= 0xDBFF) {
                    expect(U'\\');
                    expect(U'u');
                    const char32_t low = unit();
                    if (low < 0xDC00 || low > 0xDFFF)
                        fail("a high surrogate followed by a low one");
                    code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
                }
                out += code;
                break;
            }
            default:
                fail("only the escapes JSON defines");
            }
        }
    }

    // The first character after any blanks picks the kind, and arrays and objects call this again
    // for their contents. Blanks after the value are left to the caller.
    Json value()
    {
        blanks();
        Json value;
        switch (peek()) {
        case U'{':
            value.kind = Json::Kind::Object;
            ++m_at;
            blanks();
            if (peek() == U'}') {
                ++m_at;
                return value;
            }
            for (;;) {
                blanks();
                value.keys.push_back(string());
                blanks();
                expect(U':');
                value.items.push_back(this->value());
                blanks();
                if (next() == U'}')
                    return value;
                // Steps back so that expect() sees the same character again and fails unless it is
                // a comma. A comma must be followed by another name: in {"a":1,} string() meets
                // the brace and fails.
                --m_at;
                expect(U',');
            }
        case U'[':
            value.kind = Json::Kind::Array;
            ++m_at;
            blanks();
            if (peek() == U']') {
                ++m_at;
                return value;
            }
            for (;;) {
                // After a trailing comma this call meets the closing bracket, falls through to the
                // number rules and fails for want of a digit.
                value.items.push_back(this->value());
                blanks();
                if (next() == U']')
                    return value;
                --m_at;
                expect(U',');
            }
        case U'"':
            value.kind = Json::Kind::String;
            value.string = string();
            return value;
        case U't':
            value.kind = Json::Kind::Boolean;
            word(U"true");
            return value;
        case U'f':
            value.kind = Json::Kind::Boolean;
            word(U"false");
            return value;
        case U'n':
            // The kind needs no setting, as a fresh Json is Null already.
            word(U"null");
            return value;
        default:
            break;
        }
        // Whatever starts no other value is tried as a number, so a stray character or the end of
        // the text fails in digits().
        value.kind = Json::Kind::Number;
        if (peek() == U'-')
            ++m_at;
        // A leading zero stands alone. In 012 the number ends after the 0, and the 1 is then
        // refused by whoever called, as neither a separator nor an end.
        if (peek() == U'0')
            ++m_at;
        else
            digits();
        if (peek() == U'.') {
            ++m_at;
            digits();
        }
        if (peek() == U'e' || peek() == U'E') {
            ++m_at;
            if (peek() == U'+' || peek() == U'-')
                ++m_at;
            digits();
        }
        return value;
    }

    std::u32string_view m_text;
    const std::string& m_json;
    std::size_t m_at = 0;
};

// Up to twelve code units, low byte first: the bytes 3D D8 make 0xD83D. An odd last byte is
// dropped.
std::u16string utf16(FuzzedDataProvider& input)
{
    const std::string bytes = input.ConsumeRandomLengthString(24);
    std::u16string text;
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2)
        text += static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                      static_cast<unsigned char>(bytes[i + 1]) << 8);
    return text;
}

// The code points of `text` up to its first NUL, as a text field shows it; nothing when a
// surrogate makes them other than its code units.
std::optional<std::u32string> shownCodePoints(std::u16string_view text)
{
    std::u32string out;
    // Without a NUL, find gives npos and substr takes the whole text.
    for (const char16_t c : text.substr(0, text.find(u'\0'))) {
        // Properly paired surrogates give nothing too, so a text holding one is never compared.
        if (c >= 0xD800 && c <= 0xDFFF)
            return std::nullopt;
        out += c;
    }
    return out;
}

void checkText(const Json& record, std::u32string_view name, std::u16string_view input,
               const std::string& json)
{
    const Json* field = record.member(name);
    if (field == nullptr || field->kind != Json::Kind::String)
        fail("a text field is a string", json);
    // When nothing is expected, only the field's being a string has been checked.
    const std::optional<std::u32string> expected = shownCodePoints(input);
    if (expected && field->string != *expected)
        fail("a text field gives back what the field shows", json);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzedDataProvider input(data, size);

    KeySource source;
    source.kind = input.PickValueInArray(
        {KeySource::Kind::None, KeySource::Kind::Image, KeySource::Kind::Driver});
    // The raw bytes are kept beside the path made from them, because the check at the end compares
    // the JSON with what went in. The order of the draws from here on decides what a saved input
    // means; moving one changes the meaning of an existing corpus.
    const std::string pathBytes = input.ConsumeRandomLengthString(64);
    source.path = pathFromText(pathBytes);

    ReadReport report;
    KeyRecord& record = report.record;
    record.keyNumber = utf16(input);
    record.projectNumber = utf16(input);
    report.editionCode = utf16(input);
    report.dateText = utf16(input);
    if (input.ConsumeBool()) {
        // Days stop at 28 so that every year and month drawn gives a date that exists, February
        // included.
        report.date =
            std::chrono::year_month_day{std::chrono::year(input.ConsumeIntegralInRange(1752, 9999)),
                                        std::chrono::month(input.ConsumeIntegralInRange(1u, 12u)),
                                        std::chrono::day(input.ConsumeIntegralInRange(1u, 28u))};
        report.shownDate = utf16(input);
    }
    // The range runs one past the last index, and that extra value stands for no edition.
    const auto edition = input.ConsumeIntegralInRange<std::size_t>(0, editionTable.size());
    record.edition = edition < editionTable.size() ? &editionTable[edition] : nullptr;
    record.usage = input.PickValueInArray(
        {UsageType::Unset, UsageType::NetworkServer, UsageType::NetworkClient});
    // Each flag is drawn on its own, so combinations need not agree with each other or with the
    // edition.
    for (bool* flag : {&record.member, &record.gsp, &record.trial, &record.supervised,
                       &record.remote, &record.leased, &report.gspShown, &report.smsPackShown})
        *flag = input.ConsumeBool();
    for (bool& pack : record.packs)
        pack = input.ConsumeBool();
    for (GroupOutcome& read : report.reads) {
        read.delivered = input.ConsumeBool();
        // The length is independent of both the outcome and the count the layout gives this read.
        read.buffer = input.ConsumeRandomLengthString(16);
    }

    const std::string json = recordJson(report, source);
    // The empty test has to come first, as back() on an empty string is undefined.
    if (json.empty() || json.back() != '\n')
        fail("one line break ends the record", json);
    const std::optional<std::u32string> text = strictUtf8(json);
    if (!text)
        fail("strict UTF-8", json);
    const Json parsed = Parser(*text, json).document();
    if (parsed.kind != Json::Kind::Object)
        fail("the record is one object", json);

    for (const std::u32string_view name :
         {U"format", U"source", U"reads", U"keyNumber", U"edition", U"recordDate", U"membership",
          U"gsp", U"usage", U"remote", U"trial", U"supervised", U"paymentMode", U"packs",
          U"projectNumber", U"keyReads"}) {
        if (parsed.member(name) == nullptr)
            fail("every member the schema requires", json);
    }
    // All sixteen names were found above, so a count of sixteen also rules out a repeated name.
    if (parsed.keys.size() != 16)
        fail("no member the schema does not name", json);

    // The loop above has shown that source is there. If it is no object, its member() gives null
    // and the next check reports it.
    const Json* path = parsed.member(U"source")->member(U"path");
    if (path == nullptr)
        fail("the source has its path", json);
    if (source.kind == KeySource::Kind::None) {
        if (path->kind != Json::Kind::Null)
            fail("no path for no key", json);
    } else {
        if (path->kind != Json::Kind::String)
            fail("a key's path is a string", json);
        // For bytes that are not strict UTF-8 there is nothing to compare with, and the path only
        // has to be a string.
        const std::optional<std::u32string> given = strictUtf8(pathBytes);
        if (given && path->string != *given)
            fail("a path in UTF-8 comes back as it went in", json);
    }
    // Only these two drawn texts are compared with their input; the edition code and the date
    // texts are held to the general rules alone.
    checkText(parsed, U"keyNumber", record.keyNumber, json);
    checkText(parsed, U"projectNumber", record.projectNumber, json);

    // Not null, as keyReads is among the names checked above.
    const Json* reads = parsed.member(U"keyReads");
    if (reads->kind != Json::Kind::Array || reads->items.size() != recordLayout.size())
        fail("ten reads", json);
    return 0;
}
