#pragma once

#include "Language.h"
#include "MessageId.h"

#include <initializer_list>
#include <string>
#include <string_view>

// A message's text in `language`, with %1, %2 ... replaced by the arguments in order. What the
// program puts in (a path, an option as typed, the system's own words) is taken as it is.
std::string message(MessageId id, Language language,
                    std::initializer_list<std::string_view> arguments = {});

// The same in the language of the user running the program.
std::string message(MessageId id, std::initializer_list<std::string_view> arguments = {});

// Two sentences of a message in the user's language, set one after the other: English puts a
// space between them, Chinese nothing after its full stop.
std::string sentences(std::string_view first, std::string_view second);
