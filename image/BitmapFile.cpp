/*
 * Writes a raster as an uncompressed BMP: the image is first brought into a depth the writer
 * handles, the headers and colour table are built in one zeroed buffer, and the rows follow
 * bottom-up through an OutputFile that replaces the target only on Commit.
 */
#include "image/BitmapFile.h"

#include "image/OutputFile.h"
#include "image/PackedDib.h"

#include <cstdint>
#include <limits>
#include <vector>

WriteResult WriteBitmapFile(const Raster& source, const std::string& path)
{
    if (source.IsNull())
        return WriteResult::Failure("there is no image to save");
    const Raster image = NormalizeForDib(source);
    const int bitCount = DibBitCountFor(image);
    const std::uint64_t stride = DibStride(std::uint64_t(bitCount), std::uint64_t(image.Width()));
    const std::uint64_t imageSize = stride * std::uint64_t(image.Height());
    // Only depths up to 8 carry a table, with the full 2^bitCount entries.
    const std::uint32_t entries = bitCount > 8 ? 0 : (1u << bitCount);
    // For 8 bits this is 14 + 40 + 4 * 256 = 1078; for 24 bits there is no table and the pixels
    // start at 54.
    const std::uint64_t offset = kFileHeaderSize + kInfoHeaderSize + 4 * std::uint64_t(entries);
    // The file size and pixel offset are 32-bit fields, so a larger total is refused before
    // anything is written.
    if (offset + imageSize > std::numeric_limits<std::uint32_t>::max())
        return WriteResult::Failure("the image is too large for a BMP file");

    // Zero-filled, so fields not set below (reserved words, compression 0 for uncompressed rows,
    // resolution, colour counts) stay 0.
    std::vector<std::uint8_t> head(static_cast<std::size_t>(offset), 0);
    std::uint8_t* p = head.data();
    p[0] = 'B';
    p[1] = 'M';
    WriteLe32(p + 2, static_cast<std::uint32_t>(offset + imageSize));
    WriteLe32(p + 10, static_cast<std::uint32_t>(offset));
    std::uint8_t* info = p + kFileHeaderSize;
    WriteLe32(info, kInfoHeaderSize);
    WriteLe32(info + 4, static_cast<std::uint32_t>(image.Width()));
    // A positive height marks the rows as stored bottom-up, matching the loop below.
    WriteLe32(info + 8, static_cast<std::uint32_t>(image.Height()));
    WriteLe16(info + 12, 1);
    WriteLe16(info + 14, static_cast<std::uint16_t>(bitCount));
    WriteLe32(info + 20, static_cast<std::uint32_t>(imageSize));
    WriteDibColorTable(image, bitCount, info + kInfoHeaderSize);

    OutputFile file(path);
    if (!file.Open())
        return WriteResult::CannotWrite(path, file.ErrorString());
    bool written = file.Write(head.data(), head.size());
    std::vector<std::uint8_t> row(static_cast<std::size_t>(stride));
    // The last image row goes out first; the loop stops at the first failed write.
    for (int y = image.Height() - 1; written && y >= 0; --y) {
        WriteDibRow(image, bitCount, y, row.data(), row.size());
        written = file.Write(row.data(), row.size());
    }
    if (!written)  // the uncommitted temporary file goes with `file`
        return WriteResult::CannotWrite(path, file.ErrorString());
    if (!file.Commit())
        return WriteResult::CannotWrite(path, file.ErrorString());
    return WriteResult::Success();
}
