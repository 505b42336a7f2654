#include "image/InputImage.h"

#include "image/LargeImage.h"
#include "image/PictureHeader.h"
#include "image/PpmFile.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

namespace {

// Enough for a PPM header with its comments, and for every kind's magic.
constexpr qint64 kHeadBytes = 256;
constexpr qint64 kChunkBytes = qint64(1) << 20;

QString CannotRead(const QString& path, const QString& why)
{
    return QStringLiteral("cannot read '%1': %2").arg(path, why);
}

QString TooLarge(std::int64_t width, std::int64_t height)
{
    return QStringLiteral("picture too large: %1 x %2").arg(width).arg(height);
}

// Readers that fill every pixel of an image handed to them at the right size
// and format, so it can come from NewLargeImage. (The GIF reader is left out:
// it draws frames over what the image already holds.)
bool FillsGivenImage(const char* format)
{
    return std::strcmp(format, "gif") != 0;
}

bool OpenInput(QFile& file, const QString& path, QString* reason)
{
    struct stat info {};
    if (path != QLatin1String("-") && ::stat(QFile::encodeName(path).constData(), &info) == 0 &&
        S_ISDIR(info.st_mode)) {
        *reason = CannotRead(path, QStringLiteral("it is a folder"));
        return false;
    }
    const bool opened = path == QLatin1String("-")
                            ? file.open(STDIN_FILENO, QIODevice::ReadOnly, QFileDevice::DontCloseHandle)
                            : (file.setFileName(path), file.open(QIODevice::ReadOnly));
    if (!opened) {
        *reason = CannotRead(path, file.errorString());
        return false;
    }
    return true;
}

// Appends up to `limit` bytes in all to `bytes`, stopping at the end of the
// input; false when reading fails.
bool ReadUpTo(QIODevice& file, QByteArray& bytes, qint64 limit)
{
    while (bytes.size() < limit) {
        const qsizetype at = bytes.size();
        const qint64 want = std::min(limit - at, kChunkBytes);
        bytes.resize(at + qsizetype(want));
        const qint64 got = file.read(bytes.data() + at, want);
        bytes.resize(at + qsizetype(std::max<qint64>(got, 0)));
        if (got < 0)
            return false;
        if (got == 0)
            return true;
    }
    return true;
}

bool LooksLikePicture(const QByteArray& head)
{
    return ReadPictureHeader(head.left(16)).has_value();
}

QString NotAPicture(const QString& path)
{
    return CannotRead(path, QStringLiteral("not a BMP, PNG, JPEG, GIF or PPM picture"));
}

// The rest of the input after `head`, at most `maxBytes` in all.
std::optional<QByteArray> ReadRest(QFile& file, QByteArray bytes, std::int64_t maxBytes, const QString& path,
                                   QString* reason)
{
    if (!file.isSequential() && file.size() > maxBytes) {
        *reason = CannotRead(path, QStringLiteral("the file is larger than any picture allowed"));
        return std::nullopt;
    }
    if (!file.isSequential())
        bytes.reserve(qsizetype(file.size()));
    if (!ReadUpTo(file, bytes, maxBytes + 1)) {
        *reason = CannotRead(path, file.errorString());
        return std::nullopt;
    }
    if (bytes.size() > maxBytes) {
        *reason = CannotRead(path, QStringLiteral("the file is larger than any picture allowed"));
        return std::nullopt;
    }
    return bytes;
}

// The first bytes, enough to tell the kind; nullopt with the reason when
// they are not a picture's.
std::optional<QByteArray> ReadHead(QFile& file, const QString& path, QString* reason)
{
    QByteArray head;
    if (!ReadUpTo(file, head, kHeadBytes)) {
        *reason = CannotRead(path, file.errorString());
        return std::nullopt;
    }
    if (!LooksLikePicture(head)) {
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

std::optional<QByteArray> ReadInputBytes(const QString& path, std::int64_t maxBytes, QString* reason)
{
    QFile file;
    if (!OpenInput(file, path, reason))
        return std::nullopt;
    const std::optional<QByteArray> head = ReadHead(file, path, reason);
    if (!head)
        return std::nullopt;
    return ReadRest(file, *head, maxBytes, path, reason);
}

QImage ReadInputImage(const QString& path, QString* reason, std::int64_t maxPixels)
{
    QFile file;
    if (!OpenInput(file, path, reason))
        return {};
    const std::optional<QByteArray> head = ReadHead(file, path, reason);
    if (!head)
        return {};
    // Qt's PPM reader widens every pixel to 32 bits; a raw 8-bit one needs no
    // conversion at all, and its pixels go straight from the input into the picture.
    if (IsRawPpm(*head)) {
        std::optional<QImage> ppm = ReadRawPpm(*head, file, reason, maxPixels);
        if (ppm && ppm->isNull())
            *reason = CannotRead(path, *reason);
        if (ppm)
            return *ppm;
    }
    const std::optional<QByteArray> bytes = ReadRest(file, *head, MaxInputBytes(maxPixels), path, reason);
    if (!bytes)
        return {};
    return DecodeInputImage(*bytes, path, reason, maxPixels);
}

QImage DecodeInputImage(const QByteArray& bytes, const QString& path, QString* reason, std::int64_t maxPixels)
{
    const std::optional<PictureHeader> header = ReadPictureHeader(bytes);
    if (!header) {
        *reason = NotAPicture(path);
        return {};
    }
    if (!header->complete) {
        *reason = CannotRead(path, QStringLiteral("the picture is cut short"));
        return {};
    }
    if (header->height > 0 && header->width > maxPixels / header->height) {
        *reason = CannotRead(path, TooLarge(header->width, header->height));
        return {};
    }
    // Qt's own limit, in case its reader takes more than the header said.
    QImageReader::setAllocationLimit(int(std::min<std::int64_t>(maxPixels * 8 >> 20, 1 << 30) + 1));
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, header->format);
    QImage image;
    const QSize size = reader.size();
    if (size.isValid() && size.height() > 0 && size.width() > maxPixels / size.height()) {
        *reason = CannotRead(path, TooLarge(size.width(), size.height()));
        return {};
    }
    if (FillsGivenImage(header->format) && size.isValid())
        image = NewLargeImage(size.width(), size.height(), reader.imageFormat());
    if (!reader.read(&image)) {
        *reason = CannotRead(path, reader.errorString());
        return {};
    }
    return image;
}
