#pragma once

#include "KeyRecord.h"

#include <cstddef>
#include <string>

// A key image holds the key's memory from address 0 to the record's end: byte n is address n,
// as --key-image reads it.
inline constexpr std::size_t keyImageSize = static_cast<std::size_t>(recordEnd());

// What the key delivered, as a key image: each address holds the buffer after the last read that
// covers it, the key's bytes or the fill where a read did not deliver them; the addresses no read
// covers hold blanks.
std::string keyImage(const RecordOutcomes& reads);
