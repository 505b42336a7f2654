/*
 * Reduces colours with an octree: each added colour walks down one bit of red, green and blue per
 * level to a leaf at depth m_colorBits, and ReduceTree merges the deepest inner nodes into leaves.
 * The palette is then the leaves' average colours. Nodes come from 512-node blocks and go back to
 * a free list linked through nextReducible, the same link that chains each level's reducible
 * nodes. A cell table indexed by the top m_cellBits bits of each channel caches a node at that
 * depth so a walk can start there, and ReduceTree and FillCells keep those cached pointers on live
 * nodes.
 */
#include "image/ColorQuantizer.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr std::size_t kNodesPerBlock = 512;

// Which child of a node at `level` a colour goes to.
std::uint32_t ChildIndex(std::uint32_t rgb, std::uint32_t level)
{
    // Takes bit 7 - level of each channel, red to bit 2, green to bit 1 and blue to bit 0: at
    // level 0, colour (255, 0, 128) goes to child 4 | 0 | 1 = 5.
    const std::uint32_t shift = 7 - level;
    return (rgb >> (shift + 14) & 4) | (rgb >> (shift + 7) & 2) | (rgb >> shift & 1);
}

}  // namespace

// Colour depth is clamped to 8 bits and cell depth to kCellBits; the shifts and masks put each
// channel's top m_cellBits bits side by side, red highest: with 4 cell bits they are 12, 8, 4 and
// 0xF00, 0x0F0, 0x00F, for 4096 cells.
ColorQuantizer::ColorQuantizer(std::uint32_t numColors, std::uint32_t colorBits)
    : m_colorLimit(numColors),
      m_outputColors(numColors),
      m_colorBits(std::min<std::uint32_t>(colorBits, 8)),
      m_cellBits(std::min(m_colorBits, kCellBits)),
      m_cellShift{24 - 3 * m_cellBits, 16 - 2 * m_cellBits, 8 - m_cellBits},
      m_cellMask{((1u << m_cellBits) - 1) << 2 * m_cellBits, ((1u << m_cellBits) - 1) << m_cellBits,
                 (1u << m_cellBits) - 1},
      m_cells(std::size_t(1) << (3 * m_cellBits), nullptr),
      m_cellSums(m_cells.size(), CellSums{0, kNotEnding})
{}

ColorQuantizer::~ColorQuantizer()
{
    // DeleteTree only puts nodes on the free list; the blocks themselves are released by m_blocks'
    // unique_ptrs.
    if (m_tree)
        DeleteTree(m_tree);
}

void ColorQuantizer::AddColor(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a)
{
    const std::uint32_t rgb = std::uint32_t(r) << 16 | std::uint32_t(g) << 8 | b;
    AddToLeaf(LeafFor(rgb), rgb, a, 1);
}

OctreeNode* ColorQuantizer::LeafFor(std::uint32_t rgb)
{
    OctreeNode*& cell = m_cells[CellOf(rgb)];
    OctreeNode* node = cell;
    // The first colour of a cell walks from the root, making nodes, and caches the node it reaches
    // at cell depth, or the leaf that ends the walk earlier.
    if (!node) {  // the walk from the root, noting the node at the cell's depth
        OctreeNode** slot = &m_tree;
        for (std::uint32_t level = 0;; ++level) {
            if (!*slot)
                *slot = CreateNode(level, rgb);
            node = *slot;
            if (node->isLeaf || level == m_cellBits)
                break;
            slot = &node->children[ChildIndex(rgb, level)];
        }
        cell = node;
        // The kNotEnding bit in the cell's redPixels is cleared once the node the cell reaches is
        // a leaf; ReduceTree and FillCells clear it too.
        if (node->isLeaf)
            m_cellSums[CellOf(rgb)].redPixels &= ~kNotEnding;
    }
    // From the cached node the walk goes on down; at the first missing child DescendFrom makes the
    // rest of the path.
    while (!node->isLeaf) {
        OctreeNode** slot = &node->children[ChildIndex(rgb, node->level)];
        if (!*slot)
            return DescendFrom(slot, node->level + 1, rgb);
        node = *slot;
    }
    return node;
}

// The plain walk down from a node at `level` held in `slot`, making the
// missing nodes on the way.
OctreeNode* ColorQuantizer::DescendFrom(OctreeNode** slot, std::uint32_t level, std::uint32_t rgb)
{
    for (;; ++level) {
        if (!*slot)
            *slot = CreateNode(level, rgb);
        OctreeNode* node = *slot;
        if (node->isLeaf)
            return node;
        slot = &node->children[ChildIndex(rgb, level)];
    }
}

OctreeNode* ColorQuantizer::CreateNode(std::uint32_t level, std::uint32_t rgb)
{
    // Freed nodes are reused first; otherwise the next slot of the newest block, with a new block
    // once 512 are used.
    OctreeNode* node = m_freeNodes;
    if (node) {
        m_freeNodes = node->nextReducible;
    } else {
        if (m_blocks.empty() || m_blockUsed == kNodesPerBlock) {
            m_blocks.push_back(std::make_unique<OctreeNode[]>(kNodesPerBlock));
            m_blockUsed = 0;
        }
        node = &m_blocks.back()[m_blockUsed++];
    }
    std::memset(node, 0, sizeof *node);
    node->level = level;
    node->prefix = rgb;
    // Only nodes at full depth start as leaves; all others go onto their level's reducible list,
    // newest first.
    if (level == m_colorBits) {
        node->isLeaf = 1;
        ++m_leafCount;
    } else {
        node->nextReducible = m_reducibleNodes[level];
        m_reducibleNodes[level] = node;
    }
    return node;
}

bool ColorQuantizer::ReduceTree()
{
    // Takes the deepest level with a reducible node, so every child of the merged node is a leaf
    // already and no freed node stays on a reducible list.
    std::uint32_t level = m_colorBits == 0 ? 0 : m_colorBits - 1;
    while (level > 0 && !m_reducibleNodes[level])
        --level;
    OctreeNode* node = m_reducibleNodes[level];
    if (!node)  // only a root leaf is left: nothing more to merge
        return false;
    m_reducibleNodes[level] = node->nextReducible;
    // Above cell depth, the cells under this node cache descendants that are about to be freed, so
    // they are pointed at this node first.
    if (level < m_cellBits) {
        FillCells(node);
    } else if (level == m_cellBits) {
        const std::uint32_t cell = CellOf(node->prefix);
        if (m_cells[cell] == node)
            m_cellSums[cell].redPixels &= ~kNotEnding;
    }
    std::uint64_t red = 0, green = 0, blue = 0, alpha = 0;
    std::uint32_t pixels = 0, children = 0;
    for (OctreeNode*& child : node->children) {
        if (!child)
            continue;
        red += child->redSum;
        green += child->greenSum;
        blue += child->blueSum;
        alpha += child->alphaSum;
        pixels += child->pixelCount;
        DeleteTree(child);
        ++children;
    }
    node->isLeaf = 1;
    node->redSum = red;
    node->greenSum = green;
    node->blueSum = blue;
    node->alphaSum = alpha;
    node->pixelCount = pixels;
    // The children become one leaf: with 3 children the count drops by 2.
    m_leafCount -= children - 1;
    return true;
}

// A node above the cells' depth that becomes a leaf ends the walk of every
// colour of its cells (those sharing its top `level` bits of each channel).
void ColorQuantizer::FillCells(OctreeNode* node)
{
    // freeBits is how many cell bits this node leaves open; with 4 cell bits a level-2 node covers
    // 4 values per channel, 64 cells, starting at its own cell rounded down in each channel.
    const std::uint32_t bits = m_cellBits, freeBits = bits - node->level, span = 1u << freeBits;
    const std::uint32_t base = CellOf(node->prefix);
    const std::uint32_t r = (base >> (2 * bits)) >> freeBits << freeBits;
    const std::uint32_t g = ((base >> bits) & ((1u << bits) - 1)) >> freeBits << freeBits;
    const std::uint32_t b = (base & ((1u << bits) - 1)) >> freeBits << freeBits;
    for (std::uint32_t i = 0; i < span; ++i)
        for (std::uint32_t j = 0; j < span; ++j)
            for (std::uint32_t k = 0; k < span; ++k) {
                const std::uint32_t cell = (r + i) << (2 * bits) | (g + j) << bits | (b + k);
                m_cells[cell] = node;
                m_cellSums[cell].redPixels &= ~kNotEnding;
            }
}

void ColorQuantizer::DeleteTree(OctreeNode*& node)
{
    for (OctreeNode*& child : node->children)
        if (child)
            DeleteTree(child);
    FreeNode(node);
    // Clearing the reference also empties the parent's child slot.
    node = nullptr;
}

void ColorQuantizer::FreeNode(OctreeNode* node)
{
    node->nextReducible = m_freeNodes;
    m_freeNodes = node;
}

void ColorQuantizer::SetColorTable(RgbQuad* palette) const
{
    // Writes at most m_outputColors entries; entries past the used leaves keep their old values.
    std::uint32_t index = 0;
    if (m_tree)
        GetPaletteColors(m_tree, palette, index);
}

void ColorQuantizer::GetPaletteColors(const OctreeNode* node, RgbQuad* palette,
                                      std::uint32_t& index) const
{
    if (node->isLeaf) {
        // Leaves with no pixels are skipped and take no index.
        if (index >= m_outputColors || node->pixelCount == 0)
            return;
        const std::uint64_t n = node->pixelCount;
        // Sums are divided by the pixel count, so a red sum of 300 over 2 pixels gives 150; the
        // alpha average goes into reserved.
        palette[index].red = static_cast<std::uint8_t>(node->redSum / n);
        palette[index].green = static_cast<std::uint8_t>(node->greenSum / n);
        palette[index].blue = static_cast<std::uint8_t>(node->blueSum / n);
        palette[index].reserved = static_cast<std::uint8_t>(node->alphaSum / n);
        ++index;
        return;
    }
    // Depth-first in child order, so the palette follows ChildIndex order.
    for (const OctreeNode* child : node->children)
        if (child)
            GetPaletteColors(child, palette, index);
}
