#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct JsonMember;

// A JSON value as RFC 8259 defines it, parsed from text that comes from outside the program.
struct JsonValue
{
    enum class Kind
    {
        Null,
        Boolean,
        Number,
        String,
        Array,
        Object,
    };

    Kind kind = Kind::Null;
    bool boolean = false;
    std::string text; // a string's UTF-8, or a number as written
    std::vector<JsonValue> items;
    std::vector<JsonMember> members; // an object's, in the order written

    // The member called `name` of an object; nullptr when there is none or this is no object.
    const JsonValue* member(std::string_view name) const;
};

struct JsonMember
{
    std::string name;
    JsonValue value;
};

// Values nested deeper than this are refused, so that no input exhausts the stack.
inline constexpr int jsonDepthLimit = 64;

// `text` as one JSON value, or nothing when it is not strictly that: strict UTF-8 (one byte-order
// mark ahead of it allowed), only the grammar's blanks around tokens, no lone surrogate in an
// escape, no object naming a member twice, nothing after the value, nesting within the limit.
std::optional<JsonValue> parseJson(std::string_view text);
