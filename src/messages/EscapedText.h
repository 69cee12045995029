#pragma once

#include <string>
#include <string_view>

// `text` as a message quotes it, when it comes from outside the program (a path, an argument as
// typed): each control character written as an escape, \n, \r and \t by name, any other C0
// character or DEL as \xHH and a C1 character as \uHHHH, and each byte that is no part of a UTF-8
// character as \xHH. So no name can break a message's lines or send a terminal its commands, and
// the message stays UTF-8. Backslashes stay as they are: Windows paths are full of them.
std::string escapedText(std::string_view text);
