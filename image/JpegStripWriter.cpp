/*
 * Collects the strips of a JPEG that several threads code, and writes each one to the file in
 * strip order as soon as every earlier strip is written. Threads call Take for memory and Finish
 * with the coded bytes. The first failure is kept, and every Finish after it returns false.
 */
#include "image/JpegStripWriter.h"

#include "image/JpegMarkers.h"

#include <cstdint>
#include <span>
#include <utility>

namespace {

constexpr std::uint8_t kEnd[] = {0xFF, 0xD9};  // EOI

}  // namespace

JpegStripWriter::JpegStripWriter(OutputFile& file, int count, int wholeHeight)
    : m_file(file), m_wholeHeight(wholeHeight), m_waiting(std::size_t(count))
{
    // Take pops what Finish pushes, so there are never more than `count` free blocks.
    m_free.reserve(std::size_t(count));  // so that Finish needs no memory
}

std::unique_ptr<JpegBytes> JpegStripWriter::Take()
{
    {
        const std::lock_guard lock(m_mutex);
        if (!m_free.empty()) {
            std::unique_ptr<JpegBytes> bytes = std::move(m_free.back());
            m_free.pop_back();
            return bytes;
        }
    }
    // Allocates outside the lock, so other threads are not held up while it runs.
    return std::make_unique<JpegBytes>();
}

bool JpegStripWriter::Finish(int index, std::unique_ptr<JpegBytes> bytes)
{
    const std::lock_guard lock(m_mutex);
    // After a failure, the bytes are only recycled and nothing more goes into the file.
    if (m_failed) {
        m_free.push_back(std::move(bytes));
        return false;
    }
    m_waiting[std::size_t(index)] = std::move(bytes);
    // Flushes every ready strip in order. If strips finish as 2, 0, 1, then Finish(2) only stores
    // 2, Finish(0) writes 0, and Finish(1) writes 1 and then 2.
    while (m_next < m_waiting.size() && m_waiting[m_next]) {
        const bool written = Write(int(m_next), *m_waiting[m_next]);
        m_free.push_back(std::move(m_waiting[m_next]));
        ++m_next;
        if (!written) {
            m_failed = true;
            return false;
        }
    }
    return true;
}

std::optional<std::string> JpegStripWriter::Failure()
{
    const std::lock_guard lock(m_mutex);
    return m_failed ? std::optional(m_failure) : std::nullopt;
}

// The first strip whole but for its end, with the whole picture's height;
// the others' entropy-coded data only.
bool JpegStripWriter::Write(int index, JpegBytes& bytes)
{
    const std::span<std::uint8_t> all(bytes.data(), bytes.size());
    const std::size_t start = JpegScanDataStart(all);
    // A start of 0 means there was no scan. The strip must also end with EOI, which is cut off
    // here.
    if (start == 0 || all.size() < start + 2 || all[all.size() - 2] != kEnd[0] ||
        all[all.size() - 1] != kEnd[1]) {
        m_failure = "libjpeg wrote a strip without a scan";
        return false;
    }
    const std::size_t end = all.size() - 2;
    bool written = false;
    if (index == 0) {
        if (!SetJpegFrameHeight(all, m_wholeHeight)) {
            m_failure = "libjpeg wrote no frame header";
            return false;
        }
        written = m_file.Write(all.data(), end);
    } else {
        // Strip i comes after the marker that ends interval i−1. Strip 9, for example, follows
        // RST0, since 8 % 8 is 0.
        const std::uint8_t restart[] = {0xFF, JpegRestartMarker(std::size_t(index) - 1)};
        written = m_file.Write(restart, 2) && m_file.Write(all.data() + start, end - start);
    }
    // Only the last strip adds the end of the image.
    if (written && std::size_t(index) + 1 == m_waiting.size())
        written = m_file.Write(kEnd, 2);
    if (!written)
        m_failure = m_file.ErrorString();
    return written;
}
