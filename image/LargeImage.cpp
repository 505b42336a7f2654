#include "image/LargeImage.h"

#include <sys/mman.h>

#include <cstdlib>
#include <limits>
#include <new>

namespace {

// Below this the ordinary allocator's pages are as good.
constexpr std::size_t kLargeBytes = std::size_t(2) << 20;

void* MapLarge(std::size_t size)
{
    void* p = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED)
        return nullptr;
    madvise(p, size, MADV_HUGEPAGE);  // only advice: without it the pages are merely smaller
    return p;
}

struct Mapping {
    void* address;
    std::size_t size;
};

void Unmap(void* info)
{
    auto* mapping = static_cast<Mapping*>(info);
    munmap(mapping->address, mapping->size);
    delete mapping;
}

}  // namespace

QImage NewLargeImage(int width, int height, QImage::Format format)
{
    if (width <= 0 || height <= 0 || format == QImage::Format_Invalid)
        return {};
    const int depth = QImage::toPixelFormat(format).bitsPerPixel();
    const std::size_t bytesPerLine = ((std::size_t(width) * std::size_t(depth) + 31) / 32) * 4;
    if (bytesPerLine > std::size_t(std::numeric_limits<int>::max()) ||
        bytesPerLine > std::numeric_limits<std::size_t>::max() / std::size_t(height))
        return {};
    const std::size_t size = bytesPerLine * std::size_t(height);
    if (size < kLargeBytes)
        return QImage(width, height, format);
    void* memory = MapLarge(size);
    auto* mapping = memory ? new (std::nothrow) Mapping{memory, size} : nullptr;
    if (!mapping) {
        if (memory)
            munmap(memory, size);
        return QImage(width, height, format);
    }
    QImage image(static_cast<uchar*>(memory), width, height, qsizetype(bytesPerLine), format, Unmap, mapping);
    if (image.isNull())  // refused: QImage does not call the cleanup then
        Unmap(mapping);
    return image;
}

LargeBuffer::LargeBuffer(std::size_t size) : m_size(size)
{
    if (size >= kLargeBytes) {
        m_data = static_cast<std::uint8_t*>(MapLarge(size));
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
