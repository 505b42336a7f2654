#include "image/LargeImage.h"

#include <sys/mman.h>

#include <cstdlib>
#include <limits>
#include <new>

namespace {

// Below this the ordinary allocator's pages are as good.
constexpr std::size_t kLargeBytes = std::size_t(2) << 20;

void* MapLarge(std::size_t size, bool onTouch)
{
    void* p = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED)
        return nullptr;
    madvise(p, size, MADV_HUGEPAGE);  // only advice: without it the pages are merely smaller
    if (onTouch)
        return p;
    // All pages in one call rather than a fault each as they are first
    // touched (where the kernel has no large pages to give); older kernels
    // refuse the advice and fault as before.
    madvise(p, size, MADV_POPULATE_WRITE);
    return p;
}

}  // namespace

LargeBuffer::LargeBuffer(std::size_t size, bool onTouch) : m_size(size)
{
    if (size >= kLargeBytes) {
        m_data = static_cast<std::uint8_t*>(MapLarge(size, onTouch));
        m_mapped = m_data != nullptr;
    }
    if (!m_data && size > 0)
        m_data = static_cast<std::uint8_t*>(std::calloc(size, 1));
    if (!m_data)
        m_size = 0;
}

LargeBuffer::~LargeBuffer()
{
    if (m_mapped)
        munmap(m_data, m_size);
    else
        std::free(m_data);
}
