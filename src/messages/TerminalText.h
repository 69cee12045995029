#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Columns that `text` (UTF-8) takes in a terminal: two for each wide East Asian character, one
// for any other.
std::size_t terminalWidth(std::string_view text);

// `paragraph` broken into lines of at most `columns` columns, each line after `indent`, ending in
// a line break. Lines break at blanks, and between two wide characters, which Chinese writes
// without blanks; a word longer than a line stays whole.
std::string wrapForTerminal(std::string_view paragraph, std::size_t columns,
                            std::string_view indent = {});
