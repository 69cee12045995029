#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Text that comes from a key host, such as the loader's reason for refusing a driver, made fit
// to quote inside one of the window's own messages. The host runs a vendor's driver, which can
// send anything in its place: the quote is valid UTF-8 (each invalid byte becomes U+FFFD), has
// no control characters nor characters that reorder the text around it (each becomes U+FFFD),
// and is at most maxQuotedCharacters characters long, the last of them an ellipsis when the
// text was cut.
inline constexpr std::size_t maxQuotedCharacters = 512;

std::string quoteHostText(std::string_view bytes);
