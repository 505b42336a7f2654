#pragma once
// Octree colour quantizer: reads a packed DIB, keeps at most the requested
// number of leaves while it reads, and writes the leaves' average colours
// as a palette (depth first, children 0 to 7).
#include "capture/PackedDib.h"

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
};

class CColorQuantizer {
public:
    CColorQuantizer(std::uint32_t numColors, std::uint32_t colorBits);
    virtual ~CColorQuantizer();
    CColorQuantizer(const CColorQuantizer&) = delete;
    CColorQuantizer& operator=(const CColorQuantizer&) = delete;

    // Adds every pixel of a packed DIB of `size` bytes. False, with the tree
    // unchanged, for depths other than 1, 4, 8 and 24, compressed pixels and
    // damaged or cut-short bitmaps.
    bool ProcessImage(const std::uint8_t* dib, std::size_t size);
    // One entry per leaf from entry 0; the caller zeroes room for the output
    // colours beforehand.
    void SetColorTable(RgbQuad* palette) const;
    std::uint32_t GetLeafCount() const { return m_leafCount; }

private:
    static constexpr std::size_t kCacheSize = 4096;
    // Which leaf a colour's top bits last reached; valid while no reduction
    // has happened since (a reduction is the only thing that moves leaves).
    struct LeafCacheEntry {
        std::uint32_t key = 0;
        std::uint32_t generation = 0;
        OctreeNode* leaf = nullptr;
    };

    void AddColor(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a);
    OctreeNode* Descend(std::uint8_t r, std::uint8_t g, std::uint8_t b);
    OctreeNode* CreateNode(std::uint32_t level);
    bool ReduceTree();
    void DeleteTree(OctreeNode*& node);
    void FreeNode(OctreeNode* node);
    void GetPaletteColors(const OctreeNode* node, RgbQuad* palette, std::uint32_t& index) const;
    static std::uint32_t GetPixelIndex(std::size_t x, std::size_t y, int bits, std::size_t stride,
                                       const std::uint8_t* pixels);
    void AddTrueColorRows(const DibLayout& layout, const std::uint8_t* pixels);
    void AddPaletteRows(const DibLayout& layout, const std::uint8_t* table, const std::uint8_t* pixels);

    OctreeNode* m_tree = nullptr;
    std::uint32_t m_leafCount = 0;
    OctreeNode* m_reducibleNodes[9] = {};
    std::uint32_t m_colorLimit;
    std::uint32_t m_outputColors;
    std::uint32_t m_colorBits;

    // Nodes come from blocks and go back to a free list: a reduction frees up
    // to eight children and the next pixels allocate again at once.
    std::vector<std::unique_ptr<OctreeNode[]>> m_blocks;
    std::size_t m_blockUsed = 0;
    OctreeNode* m_freeNodes = nullptr;
    std::uint32_t m_generation = 1;
    std::unique_ptr<std::array<LeafCacheEntry, kCacheSize>> m_cache;
};
