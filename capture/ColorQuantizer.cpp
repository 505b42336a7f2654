/*
 * Builds an octree over a DIB's pixels, descending one level per bit of each channel down to
 * m_colorBits. Whenever the leaf count passes the limit, it merges the children of the deepest
 * reducible node into one leaf. At the end, the leaves' average colours become the palette. A
 * pixel's leaf is looked up through layers of remembered pointers: the previous pixel's leaf, a
 * table keyed by 4-bit cells, a hash cache and level-4 shortcuts. Each of these is checked against
 * the node's serial and cleared after reductions or a serial wrap. Nodes come from pooled blocks
 * and go back to a free list.
 */
#include "capture/ColorQuantizer.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr std::size_t kNodesPerBlock = 512;

// Top 4 bits of each channel of 0x00RRGGBB.
std::uint32_t CellOf(std::uint32_t rgb)
{
    // For example, 0x00ABCDEF gives 0xACE: the high nibble of red, then green, then blue.
    return (rgb >> 12 & 0xF00) | (rgb >> 8 & 0xF0) | (rgb >> 4 & 0xF);
}

std::size_t CacheSlot(std::uint32_t key, std::size_t size)
{
    // Multiplicative hash: bits 20 and up of the wrapped 32-bit product, masked by size - 1, so
    // size must be a power of two.
    return (key * 2654435761u) >> 20 & (size - 1);
}

}  // namespace

CColorQuantizer::CColorQuantizer(std::uint32_t numColors, std::uint32_t colorBits)
    : m_colorLimit(numColors),
      m_outputColors(numColors),
      m_colorBits(std::min<std::uint32_t>(colorBits, 8)),
      m_leafCache(std::make_unique<std::array<NodeRef, kCacheSize>>()),
      m_shortcuts(std::make_unique<std::array<NodeRef, 4096>>()),
      m_cellLeaves(std::make_unique<std::array<OctreeNode*, 4096>>())
{
}

CColorQuantizer::~CColorQuantizer()
{
    if (m_tree)
        DeleteTree(m_tree);
}

bool CColorQuantizer::ProcessImage(const std::uint8_t* dib, std::size_t size)
{
    const auto layout = ReadDibLayout(dib, size, nullptr);
    // A damaged or compressed bitmap is rejected before any pixel is added.
    if (!layout || layout->compression != 0)
        return false;
    const std::uint8_t* pixels = dib + layout->pixelOffset;
    switch (layout->bitCount) {
    case 24:
        AddTrueColorRows(*layout, pixels);
        return true;
    case 1:
    case 4:
    case 8:
        AddPaletteRows(*layout, dib + layout->tableOffset, pixels);
        return true;
    default:
        return false;
    }
}

void CColorQuantizer::AddTrueColorRows(const DibLayout& layout, const std::uint8_t* pixels)
{
    const std::size_t width = static_cast<std::size_t>(layout.width);
    for (std::size_t y = 0; y < layout.rows; ++y) {
        const std::uint8_t* p = pixels + y * layout.stride;
        for (std::size_t x = 0; x < width; ++x, p += 3) {
            // Each pixel is three bytes in blue, green, red order; alpha is taken as 0.
            AddColor(p[2], p[1], p[0], 0);
            // Reduces after every pixel until the count is back within the limit. For example,
            // with a limit of 256, a new leaf makes 257, and merging a node with 3 children brings
            // the count to 255.
            while (m_leafCount > m_colorLimit && ReduceTree()) {
            }
        }
    }
}

void CColorQuantizer::AddPaletteRows(const DibLayout& layout, const std::uint8_t* table,
                                     const std::uint8_t* pixels)
{
    const std::size_t width = static_cast<std::size_t>(layout.width);
    for (std::size_t y = 0; y < layout.rows; ++y) {
        for (std::size_t x = 0; x < width; ++x) {
            const std::uint32_t index = GetPixelIndex(x, y, layout.bitCount, layout.stride, pixels);
            // An index past a short table reads as black rather than past the buffer.
            static constexpr std::uint8_t kBlack[4] = {};
            const std::uint8_t* q = index < layout.tableEntries ? table + 4 * index : kBlack;
            // Table entries are four bytes, in blue, green, red, reserved order.
            AddColor(q[2], q[1], q[0], q[3]);
            while (m_leafCount > m_colorLimit && ReduceTree()) {
            }
        }
    }
}

std::uint32_t CColorQuantizer::GetPixelIndex(std::size_t x, std::size_t y, int bits, std::size_t stride,
                                             const std::uint8_t* pixels)
{
    // For example, a 4-bit pixel at x = 5 is in byte 2 and, being odd, in its low nibble; a 1-bit
    // pixel at x = 10 is in byte 1, shifted down by 5.
    const std::uint8_t byte = pixels[y * stride + (x * std::size_t(bits)) / 8];
    switch (bits) {
    case 8:
        return byte;
    case 4:
        return (x % 2 == 0) ? byte >> 4 : byte & 0x0F;
    case 1:
        return (byte >> (7 - x % 8)) & 1;
    default:
        return 0;
    }
}

void CColorQuantizer::AddColor(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a)
{
    const std::uint32_t rgb = std::uint32_t(r) << 16 | std::uint32_t(g) << 8 | b;
    // A reference, so storing into `cell` below fills the table entry.
    OctreeNode*& cell = (*m_cellLeaves)[CellOf(rgb)];
    OctreeNode* leaf = cell;
    if (!leaf) {
        leaf = m_lastLeaf.node;
        // The previous leaf is reused only while it is alive and the colour agrees with its key on
        // the bits that chose it.
        if (!leaf || leaf->serial != m_lastLeaf.serial || ((rgb ^ m_lastLeaf.key) & m_lastMask) != 0) {
            leaf = FindLeaf(r, g, b);
            // Only leaves at level 4 or above cover a whole 4-bit cell; a deeper leaf covers just
            // part of one.
            if (leaf->level <= kShortcutLevel)
                cell = leaf;
            // For example, level 3 gives 0xE0 (the top 3 bits of each channel), and a root leaf at
            // level 0 gives mask 0, which every colour matches.
            const std::uint32_t top = (0xFF00u >> leaf->level) & 0xFFu;  // the bits that chose this leaf
            m_lastLeaf = {leaf, leaf->serial, rgb};
            m_lastMask = top << 16 | top << 8 | top;
        }
    }
    leaf->pixelCount += 1;
    leaf->redSum += r;
    leaf->greenSum += g;
    leaf->blueSum += b;
    leaf->alphaSum += a;
}

OctreeNode* CColorQuantizer::FindLeaf(std::uint8_t r, std::uint8_t g, std::uint8_t b)
{
    const std::uint32_t drop = 8 - m_colorBits;
    // Keeps only the significant bits. With m_colorBits = 5, 0xFF and 0xF8 both become 0x1F and
    // share one entry.
    const std::uint32_t key = std::uint32_t(r >> drop) << 16 | std::uint32_t(g >> drop) << 8 | (b >> drop);
    NodeRef& entry = (*m_leafCache)[CacheSlot(key, kCacheSize)];
    // The serial check makes a freed or reused node miss, so the walk is redone.
    if (entry.Holds(key))
        return entry.node;
    OctreeNode* leaf = Descend(r, g, b);
    entry = {leaf, leaf->serial, key};
    return leaf;
}

OctreeNode* CColorQuantizer::Descend(std::uint8_t r, std::uint8_t g, std::uint8_t b)
{
    // With a tree no deeper than level 4, the shortcut table would not save any steps.
    if (m_colorBits <= kShortcutLevel)
        return DescendFrom(&m_tree, 0, r, g, b);
    const std::uint32_t key = std::uint32_t(r >> 4) << 8 | std::uint32_t(g >> 4) << 4 | (b >> 4);
    NodeRef& shortcut = (*m_shortcuts)[key];
    if (shortcut.Holds(key)) {
        OctreeNode* node = shortcut.node;
        // The shortcut is either a leaf at or above level 4, or the level-4 node to continue the
        // walk from.
        return node->isLeaf ? node : DescendFrom(&node, kShortcutLevel, r, g, b);
    }
    // The full walk, remembering where it passes kShortcutLevel.
    OctreeNode** slot = &m_tree;
    for (std::uint32_t level = 0;; ++level) {
        if (!*slot)
            *slot = CreateNode(level, std::uint32_t(r) << 16 | std::uint32_t(g) << 8 | b);
        OctreeNode* node = *slot;
        if (node->isLeaf || level == kShortcutLevel) {
            shortcut = {node, node->serial, key};
            return node->isLeaf ? node : DescendFrom(slot, level, r, g, b);
        }
        const int shift = 7 - static_cast<int>(level);
        // The child index holds bit 7 - level of red, green and blue as bits 2, 1 and 0. For
        // example, at level 0, r = 0x80, g = 0 and b = 0xFF give child 5.
        slot = &node->children[((r >> shift) & 1) << 2 | ((g >> shift) & 1) << 1 | ((b >> shift) & 1)];
    }
}

// The plain walk down from a node at `level` held in `slot`, making the
// missing nodes on the way.
OctreeNode* CColorQuantizer::DescendFrom(OctreeNode** slot, std::uint32_t level, std::uint8_t r, std::uint8_t g,
                                         std::uint8_t b)
{
    for (;; ++level) {
        if (!*slot)
            *slot = CreateNode(level, std::uint32_t(r) << 16 | std::uint32_t(g) << 8 | b);
        OctreeNode* node = *slot;
        if (node->isLeaf)
            return node;
        const int shift = 7 - static_cast<int>(level);
        slot = &node->children[((r >> shift) & 1) << 2 | ((g >> shift) & 1) << 1 | ((b >> shift) & 1)];
    }
}

OctreeNode* CColorQuantizer::CreateNode(std::uint32_t level, std::uint32_t rgb)
{
    // Freed nodes are reused first; the free list is threaded through nextReducible.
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
    // Clears children, sums and the leaf flag left by an earlier use.
    std::memset(node, 0, sizeof *node);
    node->serial = m_nextSerial++;
    node->level = level;
    node->prefix = rgb;
    // The counter never hands out 0. After a wrap, all remembered references are dropped and
    // numbering restarts at 1.
    if (m_nextSerial == 0)  // wrapped: remembered serials could match again
        ForgetShortcuts();
    // Nodes at m_colorBits are counted as leaves, and every shallower node is pushed onto its
    // level's reducible list.
    if (level == m_colorBits) {
        node->isLeaf = 1;
        ++m_leafCount;
    } else {
        node->nextReducible = m_reducibleNodes[level];
        m_reducibleNodes[level] = node;
    }
    return node;
}

bool CColorQuantizer::ReduceTree()
{
    // Looks for work from the deepest non-leaf level upward; level 0 is taken even when its list
    // is empty, and then the null check below ends the search.
    std::uint32_t level = m_colorBits == 0 ? 0 : m_colorBits - 1;
    while (level > 0 && !m_reducibleNodes[level])
        --level;
    OctreeNode* node = m_reducibleNodes[level];
    if (!node)  // only a root leaf is left: nothing more to merge
        return false;
    m_reducibleNodes[level] = node->nextReducible;
    // Cell table entries under this node may name the children about to be freed.
    if (level <= kShortcutLevel)
        ForgetCells(node->prefix, level);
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
    // For example, 5 children merged into their parent take the leaf count down by 4.
    m_leafCount -= children - 1;
    return true;
}

// The cells under a node at `level` (which shares the top `level` bits of
// each channel) may name leaves that the node's reduction frees.
void CColorQuantizer::ForgetCells(std::uint32_t prefix, std::uint32_t level)
{
    // For example, level 2 leaves 2 free bits per channel, so 4 x 4 x 4 = 64 cells are cleared;
    // level 4 clears just 1.
    const std::uint32_t freeBits = kShortcutLevel - level, span = 1u << freeBits;
    // Takes the node's red nibble from its prefix and rounds it down to the start of its block of
    // cells.
    const std::uint32_t r = ((prefix >> 20) & 15) >> freeBits << freeBits;
    const std::uint32_t g = ((prefix >> 12) & 15) >> freeBits << freeBits;
    const std::uint32_t b = ((prefix >> 4) & 15) >> freeBits << freeBits;
    for (std::uint32_t i = 0; i < span; ++i)
        for (std::uint32_t j = 0; j < span; ++j)
            for (std::uint32_t k = 0; k < span; ++k)
                (*m_cellLeaves)[(r + i) << 8 | (g + j) << 4 | (b + k)] = nullptr;
}

void CColorQuantizer::ForgetShortcuts()
{
    // Every remembered pointer is dropped, because none can be trusted once serials repeat.
    m_cellLeaves->fill(nullptr);
    m_leafCache->fill({});
    m_shortcuts->fill({});
    m_lastLeaf = {};
    m_nextSerial = 1;
}

void CColorQuantizer::DeleteTree(OctreeNode*& node)
{
    // Frees bottom-up and nulls the caller's pointer, so the parent's slot is left empty.
    for (OctreeNode*& child : node->children)
        if (child)
            DeleteTree(child);
    FreeNode(node);
    node = nullptr;
}

void CColorQuantizer::FreeNode(OctreeNode* node)
{
    // Serial 0 makes every NodeRef to this node fail Holds, because remembered serials are never
    // 0.
    node->serial = 0;
    node->nextReducible = m_freeNodes;
    m_freeNodes = node;
}

void CColorQuantizer::SetColorTable(RgbQuad* palette) const
{
    std::uint32_t index = 0;
    // An empty tree writes no entries.
    if (m_tree)
        GetPaletteColors(m_tree, palette, index);
}

void CColorQuantizer::GetPaletteColors(const OctreeNode* node, RgbQuad* palette, std::uint32_t& index) const
{
    if (node->isLeaf) {
        // Stops at m_outputColors entries; leaves without pixels take no entry.
        if (index >= m_outputColors || node->pixelCount == 0)
            return;
        const std::uint64_t n = node->pixelCount;
        // The average of the leaf's pixels, so 3 pixels with a red sum of 600 give 200.
        palette[index].red = static_cast<std::uint8_t>(node->redSum / n);
        palette[index].green = static_cast<std::uint8_t>(node->greenSum / n);
        palette[index].blue = static_cast<std::uint8_t>(node->blueSum / n);
        palette[index].reserved = static_cast<std::uint8_t>(node->alphaSum / n);
        ++index;
        return;
    }
    // Children are visited in index order 0 to 7, depth first, which fixes the order of palette
    // entries.
    for (const OctreeNode* child : node->children)
        if (child)
            GetPaletteColors(child, palette, index);
}
