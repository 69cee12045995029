#pragma once

#include "OutputFault.h"

#include <cstddef>
#include <string>
#include <string_view>

// The command line's own texts: how it shows a check box, and its messages. The record's words
// are the window's (WindowWords.h).
namespace ReaderMessages {

// A check box, ticked or not; in front of its caption, a blank apart.
inline constexpr std::string_view tickedBox = "[x]";
inline constexpr std::string_view untickedBox = "[ ]";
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
std::string expectUnreadable(std::string_view path, std::string_view reason);
std::string expectOtherKind(std::string_view path);
std::string expectNotRecord(std::string_view path, std::string_view member);
std::string difference(std::string_view label, std::string_view expected, std::string_view read);
std::string differs(std::size_t count, std::string_view path);
std::string imageExists(std::string_view program, std::string_view path);
std::string imageNotSaved(std::string_view program, std::string_view path, std::string_view reason);

} // namespace ReaderMessages
