#pragma once
// A captured picture on its way to a file: JPEG options, the packed DIB the
// quantizer reads, reduction to a given palette, and saving by format code;
// and SaveImage, the one save path behind the save command and the Save button.
#include "capture/core/ImageFormat.h"
#include "capture/core/PackedDib.h"
#include "capture/core/WriteResult.h"

#include <QByteArray>
#include <QImage>
#include <QString>

#include <cstdint>

class ImageFile {
public:
    // Takes the picture as a screen bitmap holds it (no alpha).
    explicit ImageFile(const QImage& captured);

    void SetJpegQuality(std::uint8_t quality) { m_jpegQuality = quality; }
    // 1 baseline or 16 progressive for JPEG (code 3); GIF (code 2) takes 0.
    void SetCodecOption(unsigned option, int formatCode);
    // Header, full colour table for 1 and 8 bits, bottom-up rows.
    QByteArray GetDIB() const { return MakePackedDib(m_image); }
    // Only 8 bits per pixel is offered; the result's colour table is exactly
    // the first `colors` entries of `palette`.
    bool DecreaseBpp(unsigned bitsPerPixel, bool errorDiffusion, const RgbQuad* palette, unsigned colors);
    // Through the format table's writer for that code; a picture already
    // reduced by DecreaseBpp goes to GIF as it is.
    WriteResult Save(const QString& path, int formatCode);

    const QImage& Image() const { return m_image; }

private:
    QImage m_image;
    int m_jpegQuality = 100;
    bool m_progressive = false;
};

// How a GIF is saved: CColorQuantizer(256, 7) on the picture's DIB, then
// error diffusion onto exactly that palette (unused entries stay black).
bool ReduceForGif(ImageFile& image);

// Writes `image` in the format the extension of `path` picks (the format
// table), or says why not: kUnknownImageFormat for a name outside the table,
// else the writer's reason. On failure nothing is left at `path`.
WriteResult SaveImage(const QImage& image, const QString& path, const SaveOptions& options);
