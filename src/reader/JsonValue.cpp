#include "JsonValue.h"

#include "Utf8Character.h"

namespace {

class Parser
{
public:
    explicit Parser(std::string_view text) : m_text(text) {}

    std::optional<JsonValue> document()
    {
        JsonValue value;
        if (!parseValue(value, 0))
            return std::nullopt;
        skipBlanks();
        if (m_at != m_text.size())
            return std::nullopt;
        return value;
    }

private:
    char peek() const { return m_at < m_text.size() ? m_text[m_at] : '\0'; }
    bool atEnd() const { return m_at >= m_text.size(); }

    bool take(char c)
    {
        if (atEnd() || m_text[m_at] != c)
            return false;
        ++m_at;
        return true;
    }

    bool takeWord(std::string_view word)
    {
        if (m_text.substr(m_at, word.size()) != word)
            return false;
        m_at += word.size();
        return true;
    }

    void skipBlanks()
    {
        while (!atEnd() && (peek() == ' ' || peek() == '\t' || peek() == '\n' || peek() == '\r'))
            ++m_at;
    }

    static bool isDigit(char c) { return c >= '0' && c <= '9'; }

    bool takeDigits()
    {
        if (!isDigit(peek()))
            return false;
        while (isDigit(peek()))
            ++m_at;
        return true;
    }

    bool parseNumber(JsonValue& value)
    {
        const std::size_t start = m_at;
        take('-');
        if (!take('0') && !takeDigits())
            return false;
        if (take('.') && !takeDigits())
            return false;
        if (take('e') || take('E')) {
            if (!take('+'))
                take('-');
            if (!takeDigits())
                return false;
        }
        value.kind = JsonValue::Kind::Number;
        value.text = std::string(m_text.substr(start, m_at - start));
        return true;
    }

    std::optional<char32_t> takeUnit()
    {
        char32_t unit = 0;
        for (int i = 0; i < 4; ++i) {
            const char c = peek();
            unsigned digit;
            if (isDigit(c))
                digit = static_cast<unsigned>(c - '0');
            else if (c >= 'a' && c <= 'f')
                digit = static_cast<unsigned>(c - 'a' + 10);
            else if (c >= 'A' && c <= 'F')
                digit = static_cast<unsigned>(c - 'A' + 10);
            else
                return std::nullopt;
            ++m_at;
            unit = unit << 4 | digit;
        }
        return unit;
    }

    std::optional<char32_t> takeEscapedCodePoint()
    {
        const std::optional<char32_t> unit = takeUnit();
        if (!unit || (*unit >= 0xDC00 && *unit <= 0xDFFF))
            return std::nullopt;
        if (*unit < 0xD800 || *unit > 0xDBFF)
            return unit;
        if (!takeWord("\\u"))
            return std::nullopt;
        const std::optional<char32_t> low = takeUnit();
        if (!low || *low < 0xDC00 || *low > 0xDFFF)
            return std::nullopt;
        return 0x10000 + ((*unit - 0xD800) << 10) + (*low - 0xDC00);
    }

    static void appendUtf8(std::string& out, char32_t c)
    {
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | c >> 6);
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | c >> 12);
            out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | c >> 18);
            out += static_cast<char>(0x80 | (c >> 12 & 0x3F));
            out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }

    bool parseString(std::string& out)
    {
        if (!take('"'))
            return false;
        for (;;) {
            if (atEnd())
                return false;
            const char c = peek();
            if (c == '"') {
                ++m_at;
                return true;
            }
            if (static_cast<unsigned char>(c) < 0x20)
                return false;
            if (c != '\\') {
                // The text was checked to be UTF-8 as a whole; a character is copied whole.
                const Utf8Character character = firstUtf8Character(m_text.substr(m_at));
                out.append(m_text.substr(m_at, character.length));
                m_at += character.length;
                continue;
            }
            ++m_at;
            const char escaped = peek();
            ++m_at;
            switch (escaped) {
            case '"':
            case '\\':
            case '/':
                out += escaped;
                break;
            case 'b':
                out += '\b';
                break;
            case 'f':
                out += '\f';
                break;
            case 'n':
                out += '\n';
                break;
            case 'r':
                out += '\r';
                break;
            case 't':
                out += '\t';
                break;
            case 'u': {
                const std::optional<char32_t> code = takeEscapedCodePoint();
                if (!code)
                    return false;
                appendUtf8(out, *code);
                break;
            }
            default:
                return false;
            }
        }
    }

    bool parseValue(JsonValue& value, int depth)
    {
        if (depth >= jsonDepthLimit)
            return false;
        skipBlanks();
        switch (peek()) {
        case '{':
            return parseObject(value, depth);
        case '[':
            return parseArray(value, depth);
        case '"':
            value.kind = JsonValue::Kind::String;
            return parseString(value.text);
        case 't':
        case 'f':
            value.kind = JsonValue::Kind::Boolean;
            value.boolean = peek() == 't';
            return takeWord(value.boolean ? "true" : "false");
        case 'n':
            value.kind = JsonValue::Kind::Null;
            return takeWord("null");
        default:
            return parseNumber(value);
        }
    }

    bool parseArray(JsonValue& value, int depth)
    {
        value.kind = JsonValue::Kind::Array;
        ++m_at;
        skipBlanks();
        if (take(']'))
            return true;
        for (;;) {
            if (!parseValue(value.items.emplace_back(), depth + 1))
                return false;
            skipBlanks();
            if (take(']'))
                return true;
            if (!take(','))
                return false;
        }
    }

    bool parseObject(JsonValue& value, int depth)
    {
        value.kind = JsonValue::Kind::Object;
        ++m_at;
        skipBlanks();
        if (take('}'))
            return true;
        for (;;) {
            skipBlanks();
            std::string name;
            if (!parseString(name) || value.member(name) != nullptr)
                return false;
            skipBlanks();
            if (!take(':'))
                return false;
            JsonValue& member = value.members.emplace_back(JsonMember{std::move(name), {}}).value;
            if (!parseValue(member, depth + 1))
                return false;
            skipBlanks();
            if (take('}'))
                return true;
            if (!take(','))
                return false;
        }
    }

    std::string_view m_text;
    std::size_t m_at = 0;
};

} // namespace

const JsonValue* JsonValue::member(std::string_view name) const
{
    if (kind != Kind::Object)
        return nullptr;
    for (const auto& [memberName, value] : members) {
        if (memberName == name)
            return &value;
    }
    return nullptr;
}

std::optional<JsonValue> parseJson(std::string_view text)
{
    constexpr std::string_view byteOrderMark = "\xef\xbb\xbf";
    if (text.starts_with(byteOrderMark))
        text.remove_prefix(byteOrderMark.size());
    if (!isUtf8(text))
        return std::nullopt;
    return Parser(text).document();
}
