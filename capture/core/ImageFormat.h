#pragma once
// Which writer a file name's extension picks, and the format code the image
// layer takes for it.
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

struct ImageFormatEntry {
    const char* extension;
    ImageFormat format;
    int code;
};

inline constexpr ImageFormatEntry kImageFormats[] = {
    {"bmp", ImageFormat::Bmp, kFormatCodeNone},  {"dib", ImageFormat::Bmp, kFormatCodeNone},
    {"jpg", ImageFormat::Jpeg, kFormatCodeJpeg}, {"jpeg", ImageFormat::Jpeg, kFormatCodeJpeg},
    {"jpe", ImageFormat::Jpeg, kFormatCodeJpeg}, {"gif", ImageFormat::Gif, kFormatCodeGif},
    {"png", ImageFormat::Png, kFormatCodePng},
};

// The text after the last '.' of the file name (not of a folder); empty
// when the name has none.
QString FileExtension(const QString& path);

// The table row for an extension, compared without regard to (ASCII) case;
// null when the extension is not in the table.
const ImageFormatEntry* FindImageFormat(const QString& extension);
