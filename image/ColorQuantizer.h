#pragma once
// Octree colour quantizer: reads a packed DIB, keeps at most the requested
// number of leaves while it reads, and writes the leaves' average colours
// as a palette (depth first, children 0 to 7).
#include "image/PackedDib.h"
#include "image/Raster.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

struct OctreeNode {
    std::uint32_t isLeaf;
    std::uint32_t pixelCount;
    // 64-bit: 32-bit sums wrap once a leaf holds more than 16.8 million
    // bright pixels (a 4K frame of one colour is half-way there).
    std::uint64_t redSum, greenSum, blueSum, alphaSum;
    OctreeNode* children[8];
    OctreeNode* nextReducible;
    std::uint32_t level;
    std::uint32_t prefix;  // 0x00RRGGBB of the colour that made the node
};

class ColorQuantizer {
public:
    ColorQuantizer(std::uint32_t numColors, std::uint32_t colorBits);
    virtual ~ColorQuantizer();
    ColorQuantizer(const ColorQuantizer&) = delete;
    ColorQuantizer& operator=(const ColorQuantizer&) = delete;

    // Adds every pixel of a packed DIB of `size` bytes. False, with the tree
    // unchanged, for depths other than 1, 4, 8 and 24, compressed pixels and
    // damaged or cut-short bitmaps.
    bool ProcessImage(const std::uint8_t* dib, std::size_t size);
    // Adds every pixel of an Rgb32 or Rgb24 picture, bottom row first as its
    // 24-bit DIB holds them: the same tree as ProcessImage on that DIB,
    // without making it. False, with the tree unchanged, for other formats.
    bool ProcessRows(const Raster& image);
    // One entry per leaf from entry 0; the caller zeroes room for the output
    // colours beforehand.
    void SetColorTable(RgbQuad* palette) const;
    std::uint32_t GetLeafCount() const { return m_leafCount; }

private:
    // Cells are the top kCellBits bits of each channel (fewer when the tree
    // is shallower).
    static constexpr std::uint32_t kCellBits = 5;

    void AddColor(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a);
    void AddToLeaf(OctreeNode* leaf, std::uint32_t rgb, std::uint8_t a, std::uint32_t count);
    // The leaf a colour goes to, made if missing (the caller then reduces).
    OctreeNode* LeafFor(std::uint32_t rgb);
    OctreeNode* DescendFrom(OctreeNode** slot, std::uint32_t level, std::uint32_t rgb);
    std::uint32_t CellOf(std::uint32_t rgb) const
    {
        return (rgb >> m_cellShift[0] & m_cellMask[0]) | (rgb >> m_cellShift[1] & m_cellMask[1]) |
               (rgb >> m_cellShift[2] & m_cellMask[2]);
    }
    OctreeNode* CreateNode(std::uint32_t level, std::uint32_t rgb);
    void FillCells(OctreeNode* node);
    bool ReduceTree();
    void DeleteTree(OctreeNode*& node);
    void FreeNode(OctreeNode* node);
    void GetPaletteColors(const OctreeNode* node, RgbQuad* palette, std::uint32_t& index) const;
    static std::uint32_t GetPixelIndex(std::size_t x, std::size_t y, int bits, std::size_t stride,
                                       const std::uint8_t* pixels);
    template <bool kFixedCells>
    void AddTrueColorRows(const DibLayout& layout, const std::uint8_t* pixels);
    // How a row holds its pixels: three bytes blue, green, red (a DIB's);
    // four, blue, green, red and one more (Rgb32); three red, green, blue (Rgb24).
    enum class RowBytes { Bgr, Bgrx, Rgb };
    // Rows of `width` pixels, row y at rowAt(y), each readable one byte
    // past its last pixel.
    template <bool kFixedCells, RowBytes kBytes, class RowAt>
    void AddColorRows(std::size_t rows, std::size_t width, RowAt rowAt);
    void AddPixelByPixel(const DibLayout& layout, const std::uint8_t* pixels);
    void FlushCellSums();
    void AddPaletteRows(const DibLayout& layout, const std::uint8_t* table,
                        const std::uint8_t* pixels);

    OctreeNode* m_tree = nullptr;
    std::uint32_t m_leafCount = 0;
    OctreeNode* m_reducibleNodes[9] = {};
    std::uint32_t m_colorLimit;
    std::uint32_t m_outputColors;
    std::uint32_t m_colorBits;
    std::uint32_t m_cellBits;
    std::uint32_t m_cellShift[3];  // per channel: bits of 0x00RRGGBB to a cell index
    std::uint32_t m_cellMask[3];

    // Nodes come from blocks and go back to a free list: a reduction frees up
    // to eight children and the next pixels allocate again at once.
    std::vector<std::unique_ptr<OctreeNode[]>> m_blocks;
    std::size_t m_blockUsed = 0;
    OctreeNode* m_freeNodes = nullptr;
    // For each cell, the node its colours pass at depth m_cellBits, or the
    // shallower leaf they end in; null until a colour of the cell has been
    // walked down from the root. Only a reduction above that depth changes
    // an entry, and it rewrites its own cells.
    std::vector<OctreeNode*> m_cells;
    // What the true-colour pixels of a cell add, held back from the leaves,
    // once the cell's node is a leaf: from then on its colours end in a leaf
    // whatever reductions follow. Until then kNotEnding is set.
    struct CellSums {
        std::uint64_t blueGreen;  // green << 32 | blue
        std::uint64_t redPixels;  // pixels << 32 | red (pixels stay below 2^31)
    };
    static constexpr std::uint64_t kNotEnding = std::uint64_t(1) << 63;
    std::vector<CellSums> m_cellSums;
};

inline void ColorQuantizer::AddToLeaf(OctreeNode* leaf, std::uint32_t rgb, std::uint8_t a,
                                      std::uint32_t count)
{
    leaf->pixelCount += count;
    leaf->redSum += std::uint64_t(rgb >> 16) * count;
    leaf->greenSum += std::uint64_t(rgb >> 8 & 0xFF) * count;
    leaf->blueSum += std::uint64_t(rgb & 0xFF) * count;
    if (a)
        leaf->alphaSum += std::uint64_t(a) * count;
}
