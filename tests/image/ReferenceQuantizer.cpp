/*
 * A plain octree colour quantizer. ProcessImage sends each pixel of a packed DIB to AddColor.
 * AddColor descends one bit of red, green and blue per level to a leaf and sums the channels
 * there; each new inner node is pushed onto its level's reducible list. After each pixel,
 * ReduceTree merges nodes until the leaf count is back within the limit. SetColorTable then writes
 * each leaf's average colour in depth-first child order. Nodes are allocated with calloc and freed
 * with free; the destructor releases the tree.
 */
#include "ReferenceQuantizer.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

// The 4 bytes are copied into the integer in host byte order, which avoids an unaligned read.
std::uint32_t Le32(const std::uint8_t* p)
{
    std::uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

}  // namespace

ReferenceQuantizer::ReferenceQuantizer(std::uint32_t numColors, std::uint32_t colorBits)
    : m_limit(numColors), m_colorBits(std::min<std::uint32_t>(colorBits, 8))
{}

ReferenceQuantizer::~ReferenceQuantizer()
{
    if (m_tree)
        DeleteTree(m_tree);
}

bool ReferenceQuantizer::ProcessImage(const std::uint8_t* dib)
{
    const std::uint32_t headerSize = Le32(dib);
    const auto width = static_cast<std::int32_t>(Le32(dib + 4));
    const auto height = static_cast<std::int32_t>(Le32(dib + 8));
    const int bits = dib[14] | dib[15] << 8;
    std::uint32_t colorsUsed = Le32(dib + 32);
    if (colorsUsed == 0 && bits <= 8)
        colorsUsed = 1u << bits;
    // Each row is rounded up to whole 32-bit words: 24 bits at width 3 gives (72 + 31) / 32 = 3
    // words, or 12 bytes.
    const std::size_t stride = ((std::size_t(bits) * std::size_t(width) + 31) / 32) * 4;
    const std::uint8_t* table = dib + headerSize;
    const std::uint8_t* pixels = table + 4 * std::size_t(colorsUsed);
    // A negative height means top-down rows; either way the rows are read in memory order.
    const int rows = height < 0 ? -height : height;
    if (bits != 1 && bits != 4 && bits != 8 && bits != 24)
        return false;
    for (int y = 0; y < rows; ++y) {
        const std::uint8_t* row = pixels + std::size_t(y) * stride;
        for (int x = 0; x < width; ++x) {
            if (bits == 24) {
                // 24-bit pixels are stored blue, green, red, and they get alpha 0.
                AddColor(row[3 * x + 2], row[3 * x + 1], row[3 * x], 0);
            } else {
                // 4-bit pixels put the even x in the high nibble, and 1-bit pixels start at the
                // most significant bit; for example, x = 5 at 4 bits reads byte 2, low nibble.
                const std::uint8_t byte = row[(x * bits) / 8];
                std::uint32_t index = bits == 8   ? byte
                                      : bits == 4 ? (x % 2 ? byte & 15 : byte >> 4)
                                                  : (byte >> (7 - x % 8)) & 1;
                static const std::uint8_t black[4] = {};
                // An index beyond the colour table is counted as black with alpha 0.
                const std::uint8_t* q = index < colorsUsed ? table + 4 * index : black;
                AddColor(q[2], q[1], q[0], q[3]);
            }
            // Reducing after every pixel keeps the leaf count at or below the limit before the
            // next colour is added.
            while (m_leafCount > m_limit)
                ReduceTree();
        }
    }
    return true;
}

void ReferenceQuantizer::AddColor(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a)
{
    Node** slot = &m_tree;
    for (std::uint32_t level = 0;; ++level) {
        if (!*slot)
            *slot = CreateNode(level);
        // A leaf is met either at level m_colorBits or higher up, where ReduceTree has turned an
        // inner node into a leaf.
        if ((*slot)->isLeaf)
            break;
        // Level 0 tests each channel's top bit: r = 0x80, g = 0, b = 0xFF gives child 4 | 0 | 1 =
        // 5.
        const int shift = 7 - int(level);
        slot =
            &(*slot)
                 ->children[((r >> shift) & 1) << 2 | ((g >> shift) & 1) << 1 | ((b >> shift) & 1)];
    }
    Node* leaf = *slot;
    leaf->pixelCount++;
    leaf->red += r;
    leaf->green += g;
    leaf->blue += b;
    leaf->alpha += a;
}

ReferenceQuantizer::Node* ReferenceQuantizer::CreateNode(std::uint32_t level)
{
    // calloc starts the sums, the counts and all eight children at zero.
    Node* node = static_cast<Node*>(std::calloc(1, sizeof(Node)));
    if (level == m_colorBits) {
        node->isLeaf = 1;
        m_leafCount++;
    } else {
        // New nodes go to the front of the list, so ReduceTree merges the most recently created
        // node at a level first.
        node->next = m_reducible[level];
        m_reducible[level] = node;
    }
    return node;
}

void ReferenceQuantizer::ReduceTree()
{
    // The search starts at the deepest inner level and moves up to shallower levels only when a
    // level's list is empty.
    std::uint32_t level = m_colorBits - 1;
    while (level > 0 && !m_reducible[level])
        level--;
    Node* node = m_reducible[level];
    m_reducible[level] = node->next;
    std::uint32_t r = 0, g = 0, b = 0, a = 0, count = 0, children = 0;
    for (Node*& child : node->children) {
        if (!child)
            continue;
        r += child->red;
        g += child->green;
        b += child->blue;
        a += child->alpha;
        count += child->pixelCount;
        std::free(child);
        child = nullptr;
        children++;
    }
    node->isLeaf = 1;
    node->pixelCount = count;
    node->red = r;
    node->green = g;
    node->blue = b;
    node->alpha = a;
    // Merging k children into one leaf removes k - 1 leaves; three children lower the count by 2.
    m_leafCount -= children - 1;
}

void ReferenceQuantizer::DeleteTree(Node*& node)
{
    // Children are freed before their parent, and each freed pointer is set to null.
    for (Node*& child : node->children)
        if (child)
            DeleteTree(child);
    std::free(node);
    node = nullptr;
}

void ReferenceQuantizer::SetColorTable(ReferencePaletteEntry* palette) const
{
    // The palette must have room for LeafCount() entries, since one entry is written per leaf.
    std::uint32_t index = 0;
    if (m_tree)
        GetPaletteColors(m_tree, palette, index);
}

void ReferenceQuantizer::GetPaletteColors(const Node* node, ReferencePaletteEntry* palette,
                                          std::uint32_t& index)
{
    if (node->isLeaf) {
        // Each channel is the sum divided by the pixel count, truncated, and stored in blue,
        // green, red, alpha order.
        palette[index] = {std::uint8_t(node->blue / node->pixelCount),
                          std::uint8_t(node->green / node->pixelCount),
                          std::uint8_t(node->red / node->pixelCount),
                          std::uint8_t(node->alpha / node->pixelCount)};
        index++;
        return;
    }
    for (const Node* child : node->children)
        if (child)
            GetPaletteColors(child, palette, index);
}
