#pragma once
// Names, paths and arguments made safe to print on a terminal: a newline in
// a name would forge rows of a listing, and an escape sequence (ESC, or a C1
// control such as CSI, 0x9B, raw or UTF-8 coded) would drive the terminal.
// Plain C++.
#include <string>
#include <string_view>

// `text` with every control character (C0, DEL, C1) and every byte that is
// not valid UTF-8 written as an escape: \t, \n and \r by name, the rest as
// \xHH; a backslash becomes \\ so that the escapes stay unambiguous. Valid
// UTF-8 text without controls is unchanged.
std::string EscapeControlCharacters(std::string_view text);

// The length of the character at the start of `text` (whose first byte is
// 0x80 or above) when it may be printed as it is: a valid UTF-8 sequence
// that is no C1 control (U+0080 to U+009F). 0 when it must be escaped.
std::size_t PrintableSequenceLength(std::string_view text);
