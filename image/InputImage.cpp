#include "image/InputImage.h"

#include "base/ErrorText.h"
#include "image/ImageFormat.h"
#include "image/JpegFile.h"
#include "image/PngFile.h"
#include "image/PictureHeader.h"
#include "image/PictureReaders.h"
#include "image/PpmFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>

namespace {

// Enough for a PPM header with its comments, and for every kind's magic.
constexpr std::size_t kHeadBytes = 256;
constexpr std::size_t kChunkBytes = std::size_t(1) << 20;

std::string CannotRead(const std::string& path, const std::string& why)
{
    return "cannot read '" + path + "': " + why;
}

// The input's descriptor, closed with the object unless it is standard input.
class Input {
public:
    ~Input()
    {
        if (m_fd > STDIN_FILENO)
            ::close(m_fd);
    }
    bool Open(const std::string& path, std::string* reason)
    {
        if (path == "-") {
            m_fd = STDIN_FILENO;
        } else {
            struct stat info {};
            if (::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) {
                *reason = CannotRead(path, "it is a folder");
                return false;
            }
            m_fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
        }
        if (m_fd < 0) {
            *reason = CannotRead(path, ErrorText(errno));
            return false;
        }
        struct stat info {};
        m_regular = ::fstat(m_fd, &info) == 0 && S_ISREG(info.st_mode);
        m_size = m_regular ? std::int64_t(info.st_size) : -1;
        return true;
    }
    // Up to `size` bytes; 0 at the end, -1 (errno set) when reading failed.
    std::ptrdiff_t Read(std::uint8_t* out, std::size_t size)
    {
        for (;;) {
            const ssize_t n = ::read(m_fd, out, size);
            if (n >= 0 || errno != EINTR)
                return n;
        }
    }
    // The same from `offset` on, leaving the file position be: several
    // threads may read at once.
    std::ptrdiff_t ReadAt(std::uint8_t* out, std::size_t size, std::uint64_t offset) const
    {
        for (;;) {
            const ssize_t n = ::pread(m_fd, out, size, off_t(offset));
            if (n >= 0 || errno != EINTR)
                return n;
        }
    }
    // The file's size when it is a regular file, else -1.
    std::int64_t Size() const { return m_size; }

private:
    int m_fd = -1;
    bool m_regular = false;
    std::int64_t m_size = -1;
};

// Appends up to `limit` bytes in all to `bytes`, stopping at the end of the
// input; false (errno set) when reading fails.
bool ReadUpTo(Input& input, std::vector<std::uint8_t>& bytes, std::size_t limit)
{
    while (bytes.size() < limit) {
        const std::size_t at = bytes.size();
        const std::size_t want = std::min(limit - at, kChunkBytes);
        bytes.resize(at + want);
        const std::ptrdiff_t got = input.Read(bytes.data() + at, want);
        bytes.resize(at + std::size_t(std::max<std::ptrdiff_t>(got, 0)));
        if (got < 0)
            return false;
        if (got == 0)
            return true;
    }
    return true;
}

std::string NotAPicture(const std::string& path)
{
    return CannotRead(path, "not a BMP, PNG, JPEG, GIF or PPM picture");
}

// The rest of the input after `head`, at most `maxBytes` in all.
std::optional<std::vector<std::uint8_t>> ReadRest(Input& input, std::vector<std::uint8_t> bytes,
                                                  std::int64_t maxBytes, const std::string& path,
                                                  std::string* reason)
{
    const char* const tooLarge = "the file is larger than any picture allowed";
    if (input.Size() > maxBytes) {
        *reason = CannotRead(path, tooLarge);
        return std::nullopt;
    }
    if (input.Size() > 0)
        bytes.reserve(std::size_t(input.Size()));
    if (!ReadUpTo(input, bytes, std::size_t(maxBytes) + 1)) {
        *reason = CannotRead(path, ErrorText(errno));
        return std::nullopt;
    }
    if (std::int64_t(bytes.size()) > maxBytes) {
        *reason = CannotRead(path, tooLarge);
        return std::nullopt;
    }
    return bytes;
}

// The first bytes, enough to tell the kind; nullopt with the reason when
// they are not a picture's.
std::optional<std::vector<std::uint8_t>> ReadHead(Input& input, const std::string& path,
                                                  std::string* reason)
{
    std::vector<std::uint8_t> head;
    if (!ReadUpTo(input, head, kHeadBytes)) {
        *reason = CannotRead(path, ErrorText(errno));
        return std::nullopt;
    }
    if (!ReadPictureHeader(std::span(head).first(std::min<std::size_t>(head.size(), 16)))) {
        *reason = NotAPicture(path);
        return std::nullopt;
    }
    return head;
}

}  // namespace

std::int64_t MaxInputBytes(std::int64_t maxPixels)
{
    return maxPixels * 6 + (std::int64_t(1) << 20);
}

std::optional<std::vector<std::uint8_t>> ReadInputBytes(const std::string& path,
                                                        std::int64_t maxBytes, std::string* reason)
{
    Input input;
    if (!input.Open(path, reason))
        return std::nullopt;
    std::optional<std::vector<std::uint8_t>> head = ReadHead(input, path, reason);
    if (!head)
        return std::nullopt;
    return ReadRest(input, std::move(*head), maxBytes, path, reason);
}

Raster ReadInputImage(const std::string& path, std::string* reason, std::int64_t maxPixels)
{
    Input input;
    if (!input.Open(path, reason))
        return {};
    std::optional<std::vector<std::uint8_t>> head = ReadHead(input, path, reason);
    if (!head)
        return {};
    // A raw 8-bit PPM's pixels go straight from the input into the picture.
    if (IsRawPpm(*head)) {
        const ReadMore rest = [&input](std::uint8_t* out, std::size_t size) {
            return input.Read(out, size);
        };
        std::optional<Raster> ppm = ReadRawPpm(*head, rest, reason, maxPixels);
        if (ppm && ppm->IsNull())
            *reason = CannotRead(path, *reason);
        if (ppm)
            return *ppm;
    }
    const std::optional<std::vector<std::uint8_t>> bytes =
        ReadRest(input, std::move(*head), MaxInputBytes(maxPixels), path, reason);
    if (!bytes)
        return {};
    return DecodeInputImage(*bytes, path, reason, maxPixels);
}

Raster DecodeInputImage(std::span<const std::uint8_t> bytes, const std::string& path,
                        std::string* reason, std::int64_t maxPixels)
{
    const std::optional<PictureHeader> header = ReadPictureHeader(bytes);
    if (!header) {
        *reason = NotAPicture(path);
        return {};
    }
    if (!header->complete) {
        *reason = CannotRead(path, "the picture is cut short");
        return {};
    }
    if (header->height > 0 && header->width > maxPixels / header->height) {
        *reason = CannotRead(path, TooLargeText(header->width, header->height));
        return {};
    }
    const ImageCodec* codec = FindImageCodec(header->format);
    if (!codec) {
        *reason = NotAPicture(path);
        return {};
    }
    std::string why;
    Raster image = codec->decode(bytes, maxPixels, &why);
    if (image.IsNull()) {
        *reason = CannotRead(path, why.empty() ? "the picture cannot be decoded" : why);
        return {};
    }
    return image;
}

namespace {

// A raw PPM whose rows can be read where they lie, each thread its own.
class RawPpmRows {
public:
    // False when `path` is not a regular file holding all of a raw PPM of
    // at most `maxPixels`.
    bool Open(const std::string& path, std::int64_t maxPixels)
    {
        std::string ignored;
        // Not a pipe either: the bytes read to tell would be gone for the whole read.
        if (path == "-" || !m_input.Open(path, &ignored) || m_input.Size() < 0)
            return false;
        std::vector<std::uint8_t> head;
        if (!ReadUpTo(m_input, head, kHeadBytes))
            return false;
        const std::optional<RawPpmLayout> ppm = RawPpmHeader(head);
        if (!ppm || ppm->width > maxPixels / ppm->height)
            return false;
        m_layout = *ppm;
        // Cut short already: the whole read says so, before the output is touched.
        return std::uint64_t(m_input.Size()) >=
               ppm->headerBytes + RowBytes() * std::size_t(ppm->height);
    }
    const RawPpmLayout& Layout() const { return m_layout; }
    std::size_t RowBytes() const { return std::size_t(m_layout.width) * 3; }
    // Rows [first, first + count) into `into`, `stride` bytes apart.
    bool Read(std::uint8_t* into, std::size_t stride, int first, int count)
    {
        const std::uint64_t at = m_layout.headerBytes + RowBytes() * std::size_t(first);
        bool complete = true;
        if (stride == RowBytes())
            complete = ReadAt(into, RowBytes() * std::size_t(count), at);
        else
            for (int y = 0; complete && y < count; ++y)
                complete = ReadAt(into + stride * std::size_t(y), RowBytes(),
                                  at + RowBytes() * std::size_t(y));
        if (!complete)
            m_cutShort = true;
        return complete;
    }
    // The file shrank while it was read.
    bool CutShort() const { return m_cutShort; }

private:
    bool ReadAt(std::uint8_t* out, std::size_t size, std::uint64_t at) const
    {
        for (std::size_t done = 0; done < size;) {
            const std::ptrdiff_t got = m_input.ReadAt(out + done, size - done, at + done);
            if (got <= 0)
                return false;
            done += std::size_t(got);
        }
        return true;
    }

    Input m_input;
    RawPpmLayout m_layout{};
    std::atomic<bool> m_cutShort{false};
};

}  // namespace

std::optional<WriteResult> SaveRawPpmAsJpeg(const std::string& path, const std::string& output,
                                            const SaveOptions& options, std::int64_t maxPixels)
{
    RawPpmRows ppm;
    if (!ppm.Open(path, maxPixels))
        return std::nullopt;
    // Rows are read where they lie, so that strips coded at once each read their own.
    const JpegRowReader rows = [&](Raster& into, int first, int count) {
        return ppm.Read(into.Line(0), into.BytesPerLine(), first, count);
    };
    SaveOptions jpeg = options;
    jpeg.jpegQuality = std::clamp(options.jpegQuality, 0, 100);
    const WriteResult result = WriteJpegRows(ppm.Layout().width, ppm.Layout().height,
                                             PixelFormat::Rgb24, rows, output, jpeg);
    if (ppm.CutShort())  // the file shrank while it was read
        return WriteResult::Failure(CannotRead(path, "the picture is cut short"));
    return result;
}

std::optional<WriteResult> SaveRawPpmAsPng(const std::string& path, const std::string& output,
                                           const SaveOptions& options, std::int64_t maxPixels)
{
    RawPpmRows ppm;
    if (!ppm.Open(path, maxPixels))
        return std::nullopt;
    const PngRowReader rows = [&](int first, int count, std::uint8_t* out) {
        return ppm.Read(out, ppm.RowBytes(), first, count);
    };
    const WriteResult result =
        WritePngFromRows(ppm.Layout().width, ppm.Layout().height, rows, output, options.pngEffort);
    if (ppm.CutShort())
        return WriteResult::Failure(CannotRead(path, "the picture is cut short"));
    return result;
}
