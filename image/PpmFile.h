#pragma once
// Binary 8-bit PPM ("P6", maxval 255) read straight into a 24-bit picture:
// the file's bytes are already its rows, so there is nothing to convert.
// The picture is the same as Qt's reader gives, only in 24 rather than 32
// bits per pixel.
#include <QIODevice>
#include <QImage>
#include <QString>

#include <cstdint>
#include <optional>

// The header as far as this reader needs it: is `head` (the file's first
// bytes) the start of a binary 8-bit PPM?
bool IsRawPpm(const QByteArray& head);

// The picture whose first bytes are `head` (at least its header; comments
// longer than 256 bytes go to Qt's reader) and whose other bytes follow in
// `rest`. nullopt when it is not that kind of PPM; otherwise the picture,
// or a null one with the reason when it is cut short or has more than
// `maxPixels` pixels (checked before any pixel memory is taken).
std::optional<QImage> ReadRawPpm(const QByteArray& head, QIODevice& rest, QString* reason, std::int64_t maxPixels);
