#pragma once
// Between Qt's pictures and image/'s plain pixels: what the Save button,
// `huelet capture -o`, the clipboard and the tests hand to the writers, and
// what the readers give back to them.
#include "image/ImageFormat.h"
#include "image/Raster.h"

#include <QImage>
#include <QString>

// The picture's pixels as a Raster, not copied when they are in a format a
// Raster has (Mono, Indexed8, Grayscale8, RGB888, RGB32, ARGB32); any other
// is first converted by Qt, to ARGB32 when it has alpha, else to RGB32. The
// raster keeps a (shared, not copied) QImage of its own, so it stays valid
// after `image` goes; it is read only.
Raster RasterOfImage(const QImage& image);

// The raster's pixels as a QImage that shares them (and keeps them alive);
// a null QImage for a null raster.
QImage ImageOfRaster(const Raster& raster);

// A path as the file functions take it: in the local 8-bit encoding.
std::string LocalPath(const QString& path);

// SaveImage for a QImage and a QString path; the reason in Qt's text.
struct ImageSaveResult {
    bool ok = true;
    QString reason;
    explicit operator bool() const { return ok; }
};
ImageSaveResult SaveQImage(const QImage& image, const QString& path,
                           const SaveOptions& options = {});
