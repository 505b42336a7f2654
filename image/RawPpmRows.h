#pragma once
// A raw 8-bit PPM file whose rows are read where they lie, so that threads
// coding different parts of the picture each read their own, and the
// picture is never held whole.
#include "image/InputFile.h"
#include "image/PpmFile.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>

class RawPpmRows {
public:
    // False when `path` is not a regular file holding all of a raw PPM of
    // at most `maxPixels`; nothing but its head has been read then.
    bool Open(const std::string& path, std::int64_t maxPixels);
    const RawPpmLayout& Layout() const { return m_layout; }
    std::size_t RowBytes() const { return std::size_t(m_layout.width) * 3; }
    // Rows [first, first + count) into `into`, `stride` bytes apart.
    bool Read(std::uint8_t* into, std::size_t stride, int first, int count);
    // The file shrank while it was read.
    bool CutShort() const { return m_cutShort; }

private:
    bool ReadAt(std::uint8_t* out, std::size_t size, std::uint64_t at) const;

    InputFile m_input;
    RawPpmLayout m_layout{};
    std::atomic<bool> m_cutShort{false};
};
