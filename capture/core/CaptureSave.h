#pragma once
// Writing a captured picture by its file name's extension, the way the Save
// button and `huelet capture -o` do: BMP by the program's own writer, JPEG
// with the chosen coding and quality, GIF reduced by the octree quantizer,
// PNG as it is. Every writer goes through a temporary file, so a failure
// leaves nothing behind and says why.
#include "capture/core/ImageFormat.h"
#include "capture/core/WriteResult.h"

#include <QImage>
#include <QString>

struct JpegChoice {
    int quality = 100;  // 0..100
    bool progressive = false;
};

WriteResult SaveCapturedImage(const QImage& image, const ImageFormatEntry& format, const QString& path,
                              const JpegChoice& jpeg = {});
