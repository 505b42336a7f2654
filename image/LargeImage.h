#pragma once
// Memory for pictures of several megabytes, which the kernel may back with
// 2 MB pages. Touching fresh memory otherwise costs one page fault per 4 KB,
// and on a virtual machine that outweighs reading or writing the pixels.
#include <cstddef>
#include <cstdint>
#include <memory>

// A block of bytes, zeroed, freed with the object.
class LargeBuffer {
public:
    // Populated at once, or (`onTouch`, for room that may never be used)
    // as each part is first written.
    explicit LargeBuffer(std::size_t size, bool onTouch = false);
    ~LargeBuffer();
    LargeBuffer(const LargeBuffer&) = delete;
    LargeBuffer& operator=(const LargeBuffer&) = delete;

    std::uint8_t* data() const { return m_data; }
    std::size_t size() const { return m_size; }
    bool empty() const { return m_data == nullptr; }

private:
    std::uint8_t* m_data = nullptr;
    std::size_t m_size = 0;
    bool m_mapped = false;
};
