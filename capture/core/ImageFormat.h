#pragma once
// Which writer a file name's extension picks, and the format code the image
// layer takes for it.
#include "capture/core/WriteResult.h"

#include <QImage>
#include <QString>

enum class ImageFormat { Bmp, Jpeg, Gif, Png };

inline constexpr int kFormatCodeNone = 0;  // BMP has its own writer
inline constexpr int kFormatCodeGif = 2;
inline constexpr int kFormatCodeJpeg = 3;
inline constexpr int kFormatCodePng = 4;

// Codec options of SetCodecOption.
inline constexpr unsigned kJpegBaseline = 1;
inline constexpr unsigned kJpegProgressive = 16;
inline constexpr unsigned kGifDefault = 0;

// What the user chose before saving; only JPEG asks.
struct SaveOptions {
    int jpegQuality = 100;  // the JPEG options dialog's start values
    bool progressive = false;
};

// A writer takes any picture and brings it to what its format holds itself
// (GIF reduces to 256 colours); on failure nothing is left at `path`.
using ImageWriter = WriteResult (*)(const QImage& image, const QString& path, const SaveOptions& options);

// The writers of the table, in ImageFile.cpp.
WriteResult WriteBmpImage(const QImage& image, const QString& path, const SaveOptions& options);
WriteResult WriteJpegImage(const QImage& image, const QString& path, const SaveOptions& options);
WriteResult WriteGifImage(const QImage& image, const QString& path, const SaveOptions& options);
WriteResult WritePngImage(const QImage& image, const QString& path, const SaveOptions& options);

struct ImageFormatEntry {
    const char* extension;
    ImageFormat format;
    int code;
    ImageWriter write;
};

inline constexpr ImageFormatEntry kImageFormats[] = {
    {"bmp", ImageFormat::Bmp, kFormatCodeNone, WriteBmpImage},
    {"dib", ImageFormat::Bmp, kFormatCodeNone, WriteBmpImage},
    {"jpg", ImageFormat::Jpeg, kFormatCodeJpeg, WriteJpegImage},
    {"jpeg", ImageFormat::Jpeg, kFormatCodeJpeg, WriteJpegImage},
    {"jpe", ImageFormat::Jpeg, kFormatCodeJpeg, WriteJpegImage},
    {"gif", ImageFormat::Gif, kFormatCodeGif, WriteGifImage},
    {"png", ImageFormat::Png, kFormatCodePng, WritePngImage},
};

// The text after the last '.' of the file name (not of a folder); empty
// when the name has none.
QString FileExtension(const QString& path);

// The table row for an extension, compared without regard to (ASCII) case;
// null when the extension is not in the table.
const ImageFormatEntry* FindImageFormat(const QString& extension);
// The row for a library format code (not BMP's); null for any other code.
const ImageFormatEntry* FindImageFormatByCode(int code);

// What the save command and the Save button say for a name outside the table.
inline constexpr char kUnknownImageFormat[] = "Unknown Image Format.";
