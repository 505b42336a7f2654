#pragma once
// Binary 8-bit PPM ("P6", maxval 255) read straight into a 24-bit picture:
// the file's bytes are already its rows, so there is nothing to convert.
// The picture is the same as Qt's reader gives, only in 24 rather than 32
// bits per pixel.
#include <QIODevice>
#include <QImage>
#include <QString>

#include <optional>

// nullopt when the file is not that kind of PPM (other kinds are left to
// Qt's reader; nothing is consumed then); otherwise the picture, or a null
// one with the reason when the file is damaged or cut short.
std::optional<QImage> ReadRawPpm(QIODevice& file, QString* reason);
