#include "image/PpmFile.h"

#include "image/LargeImage.h"

#include <QByteArray>

#include <algorithm>
#include <cctype>
#include <cstring>

namespace {

// The header's fields: "P6", width, height, maxval, each after white space
// or comments running to the end of the line, and one white space byte
// before the pixels.
struct Header {
    int width = 0;
    int height = 0;
    int maxval = 0;
    qsizetype size = 0;  // bytes up to the pixels
};

class HeaderScanner {
public:
    explicit HeaderScanner(const QByteArray& bytes) : m_bytes(bytes) {}

    // A decimal field, or -1 when there is none or it is absurdly long.
    int Number()
    {
        SkipSpaceAndComments();
        int value = 0, digits = 0;
        while (m_at < m_bytes.size() && std::isdigit(static_cast<unsigned char>(m_bytes[m_at]))) {
            if (++digits > 9)
                return -1;
            value = value * 10 + (m_bytes[m_at++] - '0');
        }
        return digits > 0 ? value : -1;
    }
    bool OneSpace()
    {
        return m_at < m_bytes.size() && std::isspace(static_cast<unsigned char>(m_bytes[m_at++]));
    }
    qsizetype Position() const { return m_at; }

private:
    void SkipSpaceAndComments()
    {
        while (m_at < m_bytes.size()) {
            const char c = m_bytes[m_at];
            if (c == '#') {
                while (m_at < m_bytes.size() && m_bytes[m_at] != '\n' && m_bytes[m_at] != '\r')
                    ++m_at;
            } else if (std::isspace(static_cast<unsigned char>(c))) {
                ++m_at;
            } else {
                return;
            }
        }
    }

    const QByteArray& m_bytes;
    qsizetype m_at = 2;  // after "P6"
};

std::optional<Header> ParseHeader(const QByteArray& bytes)
{
    if (!bytes.startsWith("P6"))
        return std::nullopt;
    HeaderScanner scan(bytes);
    Header header;
    header.width = scan.Number();
    header.height = scan.Number();
    header.maxval = scan.Number();
    if (header.width <= 0 || header.height <= 0 || header.maxval <= 0 || !scan.OneSpace())
        return std::nullopt;
    header.size = scan.Position();
    return header;
}

// The file's bytes after the header: what `head` still holds, then `rest`.
class PixelSource {
public:
    PixelSource(const QByteArray& head, qsizetype at, QIODevice& rest) : m_head(head), m_at(at), m_rest(rest) {}
    bool Read(char* out, qint64 bytes)
    {
        const qint64 buffered = std::min<qint64>(bytes, m_head.size() - m_at);
        if (buffered > 0) {
            std::memcpy(out, m_head.constData() + m_at, std::size_t(buffered));
            m_at += buffered;
            out += buffered;
            bytes -= buffered;
        }
        while (bytes > 0) {
            const qint64 got = m_rest.read(out, bytes);
            if (got <= 0)
                return false;
            out += got;
            bytes -= got;
        }
        return true;
    }

private:
    const QByteArray& m_head;
    qsizetype m_at;
    QIODevice& m_rest;
};

}  // namespace

bool IsRawPpm(const QByteArray& head)
{
    const std::optional<Header> header = ParseHeader(head);
    return header && header->maxval == 255;
}

std::optional<QImage> ReadRawPpm(const QByteArray& head, QIODevice& rest, QString* reason, std::int64_t maxPixels)
{
    const std::optional<Header> header = ParseHeader(head.left(256));
    if (!header || header->maxval != 255)
        return std::nullopt;
    if (header->width > maxPixels / header->height) {
        *reason = QStringLiteral("picture too large: %1 x %2").arg(header->width).arg(header->height);
        return QImage();
    }
    QImage image = NewLargeImage(header->width, header->height, QImage::Format_RGB888);
    if (image.isNull()) {
        *reason = QStringLiteral("picture too large: %1 x %2").arg(header->width).arg(header->height);
        return QImage();
    }
    PixelSource source(head, header->size, rest);
    const qint64 rowBytes = qint64(header->width) * 3;
    bool complete = true;
    if (image.bytesPerLine() == rowBytes) {  // rows back to back: one read
        complete = source.Read(reinterpret_cast<char*>(image.bits()), rowBytes * header->height);
    } else {
        for (int y = 0; complete && y < header->height; ++y)
            complete = source.Read(reinterpret_cast<char*>(image.scanLine(y)), rowBytes);
    }
    if (!complete) {
        *reason = QStringLiteral("the picture is cut short");
        return QImage();
    }
    return image;
}
