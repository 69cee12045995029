#pragma once

#include "JsonValue.h"
#include "ReadReport.h"

#include <string>
#include <string_view>
#include <variant>
#include <vector>

// A field's value as the comparison takes it: a text by what it says, a check box by whether it
// is ticked.
using FieldValue = std::variant<std::string, bool>;

// A field of the record as it is compared, labelled as the window labels it.
struct ComparedField
{
    std::string_view label;
    FieldValue value;
};

// Every field of the record in the window's order, hidden ones too: the edition by its code and
// the date by its text on the key, which the locale does not change.
using ComparedFields = std::vector<ComparedField>;

ComparedFields comparedFields(const ReadReport& report);

// The same fields from a record written by --json; when a member they need is missing or of
// another type, its name, as a JSON path.
std::variant<ComparedFields, std::string> comparedFields(const JsonValue& record);

struct FieldDifference
{
    std::string_view label;
    FieldValue expected;
    FieldValue read;
};

// The fields whose values differ, in the window's order. Both lists come from comparedFields.
std::vector<FieldDifference> fieldDifferences(const ComparedFields& expected,
                                              const ComparedFields& read);
