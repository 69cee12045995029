#pragma once

#include "OutputFault.h"

#include <string>
#include <string_view>

// The command line's own texts: how it shows a check box, and its messages. The record's words
// are the window's (WindowWords.h).
namespace ReaderMessages {

// A check box, ticked or not, in front of its caption.
inline constexpr std::string_view ticked = "[x] ";
inline constexpr std::string_view unticked = "[ ] ";

// The command's own messages, in the user's language.
std::string notADate();
std::string usageError(std::string_view program, std::string_view error);
std::string driverFault(std::string_view fault);
std::string imageDeliveredNothing(std::string_view path);
std::string driverDeliveredNothing(std::string_view path);
std::string noKeyNamed();
std::string noImage(std::string_view path);
std::string someReadsFailed(int failed, int total);
std::string outputLost(std::string_view program, const OutputFault& fault);

} // namespace ReaderMessages
