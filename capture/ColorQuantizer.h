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
    // Which allocation this is; 0 once freed. Lets a remembered pointer be
    // checked before use.
    std::uint32_t serial;
    std::uint32_t level;
    std::uint32_t prefix;  // 0x00RRGGBB of the colour that made the node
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
    static constexpr std::uint32_t kShortcutLevel = 4;
    // Remembered nodes on a colour's path, valid while the node lives: a
    // colour's path only changes when a reduction frees the node it ended in
    // (new nodes only fill empty slots below a path that ends elsewhere).
    struct NodeRef {
        OctreeNode* node = nullptr;
        std::uint32_t serial = 0;
        std::uint32_t key = 0;
        bool Holds(std::uint32_t k) const { return node && key == k && node->serial == serial; }
    };

    void AddColor(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a);
    OctreeNode* FindLeaf(std::uint8_t r, std::uint8_t g, std::uint8_t b);
    OctreeNode* Descend(std::uint8_t r, std::uint8_t g, std::uint8_t b);
    OctreeNode* DescendFrom(OctreeNode** slot, std::uint32_t level, std::uint8_t r, std::uint8_t g,
                            std::uint8_t b);
    OctreeNode* CreateNode(std::uint32_t level, std::uint32_t rgb);
    void ForgetCells(std::uint32_t prefix, std::uint32_t level);
    bool ReduceTree();
    void DeleteTree(OctreeNode*& node);
    void FreeNode(OctreeNode* node);
    void ForgetShortcuts();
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
    std::uint32_t m_nextSerial = 1;
    // The leaf the previous pixel went to, and which of its colour bits
    // decided that: neighbouring pixels mostly share them.
    NodeRef m_lastLeaf;
    std::uint32_t m_lastMask = 0;
    // Leaf by the colour's significant bits; node at kShortcutLevel (or the
    // shallower leaf) by the top 4 bits of each channel.
    std::unique_ptr<std::array<NodeRef, kCacheSize>> m_leafCache;
    std::unique_ptr<std::array<NodeRef, 4096>> m_shortcuts;
    // Leaves at kShortcutLevel or above, by the top 4 bits of each channel;
    // cleared when a reduction at those levels frees them.
    std::unique_ptr<std::array<OctreeNode*, 4096>> m_cellLeaves;
};
