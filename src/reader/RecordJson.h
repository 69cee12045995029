#pragma once

#include "KeySource.h"
#include "ReadReport.h"
#include "RecordComparison.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

// The version of the JSON format; raised whenever a member changes meaning or goes away. A
// member that only an option added since brings in leaves it as it is: what the command printed
// before, it prints still.
inline constexpr int recordJsonVersion = 1;

// What the options beyond --json add to the record's object.
struct RecordJsonAdditions
{
    std::optional<std::filesystem::path> savedImage; // where --save-image wrote the key image
    std::optional<std::vector<FieldDifference>> differences; // from what --expect names
};

// The record for a program: one JSON object in UTF-8, ending in a newline, as the schema
// tesmarin-read.schema.json describes it.
std::string recordJson(const ReadReport& report, const KeySource& source,
                       const RecordJsonAdditions& additions = {});
