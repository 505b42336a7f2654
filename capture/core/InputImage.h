#pragma once
// Pictures the commands take in: whatever Qt reads (BMP, PNG, JPEG, GIF).
// Raw 8-bit PPM comes as Format_RGB888, straight from the file's bytes.
#include <QByteArray>
#include <QImage>
#include <QString>

// Null with a reason that names the file when it can't be read or decoded.
QImage ReadInputImage(const QString& path, QString* reason);
QImage DecodeInputImage(const QByteArray& bytes, const QString& path, QString* reason);
