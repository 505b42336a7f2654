#pragma once
// Names and paths read from a file, made safe to print on a terminal: a
// newline in a name would forge rows of a listing, and an escape sequence
// would drive the terminal. Plain C++.
#include <string>
#include <string_view>

// `text` with every control character (C0, DEL, C1) and every byte that is
// not valid UTF-8 written as an escape: \t, \n and \r by name, the rest as
// \xHH; a backslash becomes \\ so that the escapes stay unambiguous. Valid
// UTF-8 text without controls is unchanged.
std::string EscapeControlCharacters(std::string_view text);
