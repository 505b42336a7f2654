#pragma once
// Joining a finished raw deflate stream to what follows it. A whole-buffer
// coder (libdeflate) always marks its last block final and pads it to a
// byte; this finds that block's header, clears the mark and ends the stream
// with an empty stored block instead, on a byte boundary, so that another
// stream's blocks can follow and the two decode as one.
#include <cstddef>
#include <cstdint>

// Extra bytes ReopenDeflateStream may append.
inline constexpr std::size_t kDeflateSeamBytes = 5;

// `stream` holds `length` bytes of one complete raw deflate stream and room
// for kDeflateSeamBytes more. Returns the new length, or 0 when the bytes are
// not one complete stream.
std::size_t ReopenDeflateStream(std::uint8_t* stream, std::size_t length);
