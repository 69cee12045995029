#pragma once

#include <string>
#include <string_view>

// UTF-16 text as UTF-8; a lone surrogate becomes U+FFFD.
std::string utf8(std::u16string_view text);
