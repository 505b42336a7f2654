#pragma once
// The octree quantizer written the plain way: one calloc per node, a full
// descent from the root for every pixel. The fast one must agree with it
// exactly; the benchmark measures against it.
#include <cstddef>
#include <cstdint>

struct ReferencePaletteEntry {
    std::uint8_t blue, green, red, reserved;
};

class ReferenceQuantizer {
public:
    ReferenceQuantizer(std::uint32_t numColors, std::uint32_t colorBits);
    ~ReferenceQuantizer();
    ReferenceQuantizer(const ReferenceQuantizer&) = delete;
    ReferenceQuantizer& operator=(const ReferenceQuantizer&) = delete;

    // A well-formed, uncompressed packed DIB; a colours-used count of 0 means
    // the full table below 16 bits.
    bool ProcessImage(const std::uint8_t* dib);
    void SetColorTable(ReferencePaletteEntry* palette) const;
    std::uint32_t LeafCount() const { return m_leafCount; }

private:
    struct Node {
        std::uint32_t isLeaf;
        std::uint32_t pixelCount;
        std::uint32_t red, green, blue, alpha;
        Node* children[8];
        Node* next;
    };
    void AddColor(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a);
    Node* CreateNode(std::uint32_t level);
    void ReduceTree();
    static void DeleteTree(Node*& node);
    static void GetPaletteColors(const Node* node, ReferencePaletteEntry* palette,
                                 std::uint32_t& index);

    Node* m_tree = nullptr;
    std::uint32_t m_leafCount = 0;
    Node* m_reducible[9] = {};
    std::uint32_t m_limit;
    std::uint32_t m_colorBits;
};
