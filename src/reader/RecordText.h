#pragma once

#include "ReadReport.h"

#include <string>

// The record for a person: one field a line, labelled with the window's caption, in UTF-8.
std::string recordText(const ReadReport& report);
