// Adding pictures to the tree: packed DIBs of every depth, and true-colour
// rows read in place, each with the cell sums that spare most pixels a walk
// down the tree.
#include "image/ColorQuantizer.h"

#include <bit>
#include <cstring>
#include <vector>

namespace {

// The 32-bit cell sums cannot wrap below this many pixels (255 x 16843009 < 2^32).
constexpr std::size_t kMaxHeldPixels = 16843009;

}  // namespace

bool ColorQuantizer::ProcessImage(const std::uint8_t* dib, std::size_t size)
{
    const auto layout = ReadDibLayout(dib, size, nullptr);
    if (!layout || layout->compression != 0)
        return false;
    const std::uint8_t* pixels = dib + layout->pixelOffset;
    switch (layout->bitCount) {
    case 24:
        if (std::size_t(layout->width) > kMaxHeldPixels)  // one row could wrap the cell sums
            AddPixelByPixel(*layout, pixels);
        else if (m_cellBits == kCellBits)
            AddTrueColorRows<true>(*layout, pixels);
        else
            AddTrueColorRows<false>(*layout, pixels);
        FlushCellSums();
        return true;
    case 1:
    case 4:
    case 8: AddPaletteRows(*layout, dib + layout->tableOffset, pixels); return true;
    default: return false;
    }
}

bool ColorQuantizer::ProcessRows(const Raster& image)
{
    const bool wide = image.Format() == PixelFormat::Rgb32;
    if (!wide && image.Format() != PixelFormat::Rgb24)
        return false;
    const std::size_t width = std::size_t(image.Width()), rows = std::size_t(image.Height());
    if (width == 0 || rows == 0)
        return true;
    const std::size_t step = wide ? 4 : 3;
    // Pixels are read four bytes at a time: the last row in memory, when
    // nothing follows it, is read from a copy with room after it.
    std::vector<std::uint8_t> lastRow;
    if (!wide) {
        const std::uint8_t* last = image.ConstLine(int(rows - 1));
        lastRow.assign(last, last + 3 * width);
        lastRow.push_back(0);
    }
    const auto bottomUp = [&](std::size_t y) {
        return y == 0 && !lastRow.empty() ? lastRow.data() : image.ConstLine(int(rows - 1 - y));
    };
    if (width > kMaxHeldPixels) {  // one row could wrap the cell sums
        for (std::size_t y = 0; y < rows; ++y)
            for (const std::uint8_t* p = bottomUp(y); p != bottomUp(y) + step * width; p += step) {
                if (wide)
                    AddColor(p[2], p[1], p[0], 0);
                else
                    AddColor(p[0], p[1], p[2], 0);
                while (m_leafCount > m_colorLimit && ReduceTree()) {
                }
            }
    } else if (m_cellBits == kCellBits) {
        if (wide)
            AddColorRows<true, RowBytes::Bgrx>(rows, width, bottomUp);
        else
            AddColorRows<true, RowBytes::Rgb>(rows, width, bottomUp);
    } else {
        if (wide)
            AddColorRows<false, RowBytes::Bgrx>(rows, width, bottomUp);
        else
            AddColorRows<false, RowBytes::Rgb>(rows, width, bottomUp);
    }
    FlushCellSums();
    return true;
}

// Pixels whose cell already ends in a leaf only add to the cell's sums; the
// tree's shape never depends on sums, and a cell's leaf can only be merged
// into an ancestor, so FlushCellSums later hands them to the leaf that would
// have received them.
template <bool kFixedCells>
void ColorQuantizer::AddTrueColorRows(const DibLayout& layout, const std::uint8_t* pixels)
{
    const std::size_t width = static_cast<std::size_t>(layout.width);
    if (layout.rows == 0 || width == 0)
        return;
    // Pixels are read four bytes at a time; a last row without padding is
    // read from a copy with room after it.
    std::vector<std::uint8_t> lastRow;
    if (layout.stride == 3 * width) {
        const std::uint8_t* row = pixels + (layout.rows - 1) * layout.stride;
        lastRow.assign(row, row + layout.stride);
        lastRow.push_back(0);
    }
    AddColorRows<kFixedCells, RowBytes::Bgr>(layout.rows, width, [&](std::size_t y) {
        return y + 1 == layout.rows && !lastRow.empty() ? lastRow.data()
                                                        : pixels + y * layout.stride;
    });
}

template <bool kFixedCells, ColorQuantizer::RowBytes kBytes, class RowAt>
void ColorQuantizer::AddColorRows(std::size_t rows, std::size_t width, RowAt rowAt)
{
    constexpr std::size_t kStep = kBytes == RowBytes::Bgrx ? 4 : 3;
    auto cellOf = [this](std::uint32_t rgb) {
        if constexpr (kFixedCells)
            return (rgb >> 9 & 0x7C00) | (rgb >> 6 & 0x3E0) | (rgb >> 3 & 0x1F);
        else
            return CellOf(rgb);
    };
    auto rgbAt = [](const std::uint8_t* q) {
        std::uint32_t word;
        std::memcpy(&word, q, 4);
        if constexpr (std::endian::native == std::endian::big)
            word = __builtin_bswap32(word);
        if constexpr (kBytes == RowBytes::Rgb)
            return (word & 0xFF) << 16 | (word & 0xFF00) | (word >> 16 & 0xFF);
        return word & 0xFFFFFF;
    };
    CellSums* const sums = m_cellSums.data();
    std::size_t held = 0;  // pixels in the cell sums since they were last emptied
    for (std::size_t y = 0; y < rows; ++y) {
        if (held + width > kMaxHeldPixels) {
            FlushCellSums();
            held = 0;
        }
        held += width;
        const std::uint8_t* p = rowAt(y);
        const std::uint8_t* const end = p + kStep * width;
        std::uint32_t next = rgbAt(p);
        while (p != end) {
            const std::uint32_t rgb = next;
            std::uint32_t count = 1;
            for (p += kStep; p != end; p += kStep, ++count) {  // screens repeat colours
                next = rgbAt(p);
                if (next != rgb)
                    break;
            }
            CellSums& s = sums[cellOf(rgb)];
            if (!(s.redPixels & kNotEnding)) {
                // Two 32-bit lanes a word; kMaxHeldPixels keeps every lane from wrapping.
                s.blueGreen += ((rgb & 0xFF) | std::uint64_t(rgb & 0xFF00) << 24) * count;
                s.redPixels += ((rgb >> 16) | std::uint64_t(1) << 32) * count;
                continue;
            }
            // Only a run's first pixel can make a node, and so a reduction.
            AddToLeaf(LeafFor(rgb), rgb, 0, 1);
            while (m_leafCount > m_colorLimit && ReduceTree()) {
            }
            if (count > 1)
                AddToLeaf(LeafFor(rgb), rgb, 0, count - 1);
        }
    }
}

void ColorQuantizer::AddPixelByPixel(const DibLayout& layout, const std::uint8_t* pixels)
{
    for (std::size_t y = 0; y < layout.rows; ++y) {
        const std::uint8_t* p = pixels + y * layout.stride;
        for (std::int32_t x = 0; x < layout.width; ++x, p += 3) {
            AddColor(p[2], p[1], p[0], 0);
            while (m_leafCount > m_colorLimit && ReduceTree()) {
            }
        }
    }
}

void ColorQuantizer::FlushCellSums()
{
    for (std::size_t cell = 0; cell < m_cellSums.size(); ++cell) {
        CellSums& s = m_cellSums[cell];
        if (s.redPixels == 0 || (s.redPixels & kNotEnding))
            continue;
        OctreeNode* leaf = m_cells[cell];
        leaf->pixelCount += static_cast<std::uint32_t>(s.redPixels >> 32);
        leaf->redSum += s.redPixels & 0xFFFFFFFFu;
        leaf->greenSum += s.blueGreen >> 32;
        leaf->blueSum += s.blueGreen & 0xFFFFFFFFu;
        s = {};
    }
}

void ColorQuantizer::AddPaletteRows(const DibLayout& layout, const std::uint8_t* table,
                                    const std::uint8_t* pixels)
{
    const std::size_t width = static_cast<std::size_t>(layout.width);
    for (std::size_t y = 0; y < layout.rows; ++y) {
        for (std::size_t x = 0; x < width; ++x) {
            const std::uint32_t index = GetPixelIndex(x, y, layout.bitCount, layout.stride, pixels);
            // An index past a short table reads as black rather than past the buffer.
            static constexpr std::uint8_t kBlack[4] = {};
            const std::uint8_t* q = index < layout.tableEntries ? table + 4 * index : kBlack;
            AddColor(q[2], q[1], q[0], q[3]);
            while (m_leafCount > m_colorLimit && ReduceTree()) {
            }
        }
    }
}

std::uint32_t ColorQuantizer::GetPixelIndex(std::size_t x, std::size_t y, int bits,
                                            std::size_t stride, const std::uint8_t* pixels)
{
    const std::uint8_t byte = pixels[y * stride + (x * std::size_t(bits)) / 8];
    switch (bits) {
    case 8: return byte;
    case 4: return (x % 2 == 0) ? byte >> 4 : byte & 0x0F;
    case 1: return (byte >> (7 - x % 8)) & 1;
    default: return 0;
    }
}
