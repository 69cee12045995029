#pragma once

#include "KeySource.h"
#include "ReadReport.h"

#include <string>

// The version of the JSON format; raised whenever a member changes meaning or goes away.
inline constexpr int recordJsonVersion = 1;

// The record for a program: one JSON object in UTF-8, ending in a newline, as the schema
// tesmarin-read.schema.json describes it.
std::string recordJson(const ReadReport& report, const KeySource& source);
