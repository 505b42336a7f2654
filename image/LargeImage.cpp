#include "image/LargeImage.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <limits>
#include <new>

namespace {

// Below this the ordinary allocator's pages are as good.
constexpr std::size_t kLargeBytes = std::size_t(2) << 20;

// Memory paged in at once is mapped on a large page's boundary: the kernel
// backs only whole aligned 2 MB stretches of a mapping with large pages,
// and aligns by itself only mappings of whole large pages, so a picture of
// 6 MB would otherwise get small pages at its start, a fault each. Room
// paged in as it is written is left where it falls: its first write would
// zero a whole large page, where coded bytes often need a few small ones.
void* MapLarge(std::size_t size, bool onTouch)
{
    const std::size_t page = std::size_t(sysconf(_SC_PAGESIZE));
    const std::size_t align = onTouch ? page : kLargeBytes;
    const std::size_t slack = align - page;  // mappings start on a page
    if (size > std::numeric_limits<std::size_t>::max() - slack)
        return nullptr;
    void* mapped =
        mmap(nullptr, size + slack, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED)
        return nullptr;
    const auto start = reinterpret_cast<std::uintptr_t>(mapped);
    const std::uintptr_t aligned = (start + align - 1) & ~std::uintptr_t(align - 1);
    const std::uintptr_t end = (aligned + size + page - 1) & ~std::uintptr_t(page - 1);
    if (aligned > start)
        munmap(mapped, aligned - start);
    if (start + size + slack > end)
        munmap(reinterpret_cast<void*>(end), start + size + slack - end);
    void* p = reinterpret_cast<void*>(aligned);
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
