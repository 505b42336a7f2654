#include "capture/ColorQuantizer.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr std::size_t kNodesPerBlock = 512;

std::size_t CacheSlot(std::uint32_t key, std::size_t size)
{
    return (key * 2654435761u) >> 20 & (size - 1);
}

}  // namespace

CColorQuantizer::CColorQuantizer(std::uint32_t numColors, std::uint32_t colorBits)
    : m_colorLimit(numColors),
      m_outputColors(numColors),
      m_colorBits(std::min<std::uint32_t>(colorBits, 8)),
      m_cache(std::make_unique<std::array<LeafCacheEntry, kCacheSize>>())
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
            AddColor(p[2], p[1], p[0], 0);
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
            AddColor(q[2], q[1], q[0], q[3]);
            while (m_leafCount > m_colorLimit && ReduceTree()) {
            }
        }
    }
}

std::uint32_t CColorQuantizer::GetPixelIndex(std::size_t x, std::size_t y, int bits, std::size_t stride,
                                             const std::uint8_t* pixels)
{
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
    const std::uint32_t drop = 8 - m_colorBits;
    const std::uint32_t key = std::uint32_t(r >> drop) << 16 | std::uint32_t(g >> drop) << 8 | (b >> drop);
    LeafCacheEntry& entry = (*m_cache)[CacheSlot(key, kCacheSize)];
    OctreeNode* leaf;
    if (entry.generation == m_generation && entry.key == key) {
        leaf = entry.leaf;
    } else {
        leaf = Descend(r, g, b);
        entry = {key, m_generation, leaf};
    }
    leaf->pixelCount += 1;
    leaf->redSum += r;
    leaf->greenSum += g;
    leaf->blueSum += b;
    leaf->alphaSum += a;
}

OctreeNode* CColorQuantizer::Descend(std::uint8_t r, std::uint8_t g, std::uint8_t b)
{
    OctreeNode** slot = &m_tree;
    for (std::uint32_t level = 0;; ++level) {
        if (!*slot)
            *slot = CreateNode(level);
        OctreeNode* node = *slot;
        if (node->isLeaf)
            return node;
        const int shift = 7 - static_cast<int>(level);
        const int index = ((r >> shift) & 1) << 2 | ((g >> shift) & 1) << 1 | ((b >> shift) & 1);
        slot = &node->children[index];
    }
}

OctreeNode* CColorQuantizer::CreateNode(std::uint32_t level)
{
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
    std::uint32_t level = m_colorBits == 0 ? 0 : m_colorBits - 1;
    while (level > 0 && !m_reducibleNodes[level])
        --level;
    OctreeNode* node = m_reducibleNodes[level];
    if (!node)  // only a root leaf is left: nothing more to merge
        return false;
    m_reducibleNodes[level] = node->nextReducible;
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
    m_leafCount -= children - 1;
    if (++m_generation == 0) {  // wrapped: old entries would look current
        m_cache->fill({});
        m_generation = 1;
    }
    return true;
}

void CColorQuantizer::DeleteTree(OctreeNode*& node)
{
    for (OctreeNode*& child : node->children)
        if (child)
            DeleteTree(child);
    FreeNode(node);
    node = nullptr;
}

void CColorQuantizer::FreeNode(OctreeNode* node)
{
    node->nextReducible = m_freeNodes;
    m_freeNodes = node;
}

void CColorQuantizer::SetColorTable(RgbQuad* palette) const
{
    std::uint32_t index = 0;
    if (m_tree)
        GetPaletteColors(m_tree, palette, index);
}

void CColorQuantizer::GetPaletteColors(const OctreeNode* node, RgbQuad* palette, std::uint32_t& index) const
{
    if (node->isLeaf) {
        if (index >= m_outputColors || node->pixelCount == 0)
            return;
        const std::uint64_t n = node->pixelCount;
        palette[index].red = static_cast<std::uint8_t>(node->redSum / n);
        palette[index].green = static_cast<std::uint8_t>(node->greenSum / n);
        palette[index].blue = static_cast<std::uint8_t>(node->blueSum / n);
        palette[index].reserved = static_cast<std::uint8_t>(node->alphaSum / n);
        ++index;
        return;
    }
    for (const OctreeNode* child : node->children)
        if (child)
            GetPaletteColors(child, palette, index);
}
