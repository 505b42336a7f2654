/*
 * Gives each library call a QImage/QString overload of the same name. Each overload converts
 * pictures with RasterOfImage and ImageOfRaster and paths with LocalPath, then calls the library
 * overload. It turns WriteResult into QtWriteResult and decodes reason strings from the local
 * 8-bit encoding. Readers fill the caller's QString from a std::string that they collect along the
 * way.
 */
#pragma once
// The image library's calls in the shape the tests build their pictures
// in: QImage and QString, through capture/core/ImageRaster (the adapter
// the Save button uses), so the tests exercise the writers and readers
// themselves and read the results back with Qt.
#include "capture/core/ImageRaster.h"
#include "image/BitmapFile.h"
#include "image/GifReduction.h"
#include "image/ImageFormat.h"
#include "image/InputImage.h"
#include "image/JpegFile.h"
#include "image/PackedDib.h"
#include "image/PaletteDither.h"
#include "image/PngFile.h"

#include <QByteArray>
#include <QImage>
#include <QString>

// The explicit bool conversion lets tests write ASSERT_TRUE(result) and stream the reason, as they
// do with the library's WriteResult.
struct QtWriteResult {
    bool ok = true;
    QString reason;
    explicit operator bool() const { return ok; }
};

inline QtWriteResult ToQt(const WriteResult& result)
{
    // The reason's bytes are decoded as local 8-bit text, so a path the library puts into a
    // message comes back as readable text.
    return {result.ok, QString::fromLocal8Bit(result.reason.c_str())};
}

inline QtWriteResult SaveImage(const QImage& image, const QString& path,
                               const SaveOptions& options = {})
{
    // The inner call gets a raster and a converted path, so overload resolution picks the library
    // function rather than recursing into this one.
    return ToQt(SaveImage(RasterOfImage(image), LocalPath(path), options));
}
inline QtWriteResult WriteBitmapFile(const QImage& image, const QString& path)
{
    return ToQt(WriteBitmapFile(RasterOfImage(image), LocalPath(path)));
}
inline QtWriteResult WriteJpegFile(const QImage& image, const QString& path,
                                   const SaveOptions& options)
{
    return ToQt(WriteJpegFile(RasterOfImage(image), LocalPath(path), options));
}
inline QtWriteResult WritePngFile(const QImage& image, const QString& path)
{
    return ToQt(WritePngFile(RasterOfImage(image), LocalPath(path)));
}
inline QString FileExtension(const QString& path)
{
    // The extension is computed on the converted path and decoded back, so the result matches what
    // the library itself would see.
    return QString::fromLocal8Bit(FileExtension(LocalPath(path)).c_str());
}
inline const ImageFormatEntry* FindImageFormat(const QString& extension)
{
    // The extension is converted like a path, so lookups compare it with the same encoding the
    // library uses.
    return FindImageFormat(LocalPath(extension));
}
inline QImage ReduceForGif(const QImage& picture)
{
    return ImageOfRaster(ReduceForGif(RasterOfImage(picture)));
}
inline QImage ReduceToPalette(const QImage& image, const RgbQuad* palette, unsigned count,
                              bool errorDiffusion)
{
    return ImageOfRaster(ReduceToPalette(RasterOfImage(image), palette, count, errorDiffusion));
}
inline QByteArray MakePackedDib(const QImage& image)
{
    // The library's byte vector is copied into a QByteArray of the same size.
    const std::vector<std::uint8_t> dib = MakePackedDib(RasterOfImage(image));
    return QByteArray(reinterpret_cast<const char*>(dib.data()), qsizetype(dib.size()));
}
inline QImage ReadInputImage(const QString& path, QString* reason,
                             std::int64_t maxPixels = kDefaultMaxPixels)
{
    std::string why;
    // The reason is collected as a std::string and written to the caller whether or not the read
    // succeeded.
    QImage image = ImageOfRaster(ReadInputImage(LocalPath(path), &why, maxPixels));
    *reason = QString::fromLocal8Bit(why.c_str());
    return image;
}
inline QImage DecodeInputImage(const QByteArray& bytes, const QString& path, QString* reason,
                               std::int64_t maxPixels = kDefaultMaxPixels)
{
    std::string why;
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.constData());
    // The span points straight at the QByteArray's bytes without copying them, so `bytes` must
    // stay alive for the whole call.
    QImage image = ImageOfRaster(DecodeInputImage(std::span(data, std::size_t(bytes.size())),
                                                  LocalPath(path), &why, maxPixels));
    *reason = QString::fromLocal8Bit(why.c_str());
    return image;
}
