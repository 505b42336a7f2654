#pragma once
// The picture formats: one table of what each reads and writes, the table of
// extensions that picks a format for a file name, and SaveImage, the one
// entry the save command, the Save button and `huelet capture -o` all go
// through.
#include "image/PictureReaders.h"
#include "image/Raster.h"
#include "image/SaveOptions.h"
#include "image/WriteResult.h"

#include <string>

enum class ImageFormat { Bmp, Jpeg, Gif, Png };

// A writer takes any picture and brings it to what its format holds itself
// (GIF reduces to 256 colours); on failure nothing is left at `path`.
using ImageWriter = WriteResult (*)(const Raster& image, const std::string& path,
                                    const SaveOptions& options);

// BMP: the program's own writer, 1, 8 or 24 bits as the picture needs.
WriteResult WriteBmpImage(const Raster& image, const std::string& path, const SaveOptions& options);
// JPEG: straight from the picture's rows, with the chosen quality and coding.
WriteResult WriteJpegImage(const Raster& image, const std::string& path,
                           const SaveOptions& options);
// GIF: a picture of at most 256 table colours as it is, any other reduced by
// ReduceForGif.
WriteResult WriteGifImage(const Raster& image, const std::string& path, const SaveOptions& options);
// PNG: the picture as a screen bitmap holds it (no alpha).
WriteResult WritePngImage(const Raster& image, const std::string& path, const SaveOptions& options);
// The same PNG to standard output: one writer, so a picture comes out the
// same through a file and through a pipe.
WriteResult WritePngToStandardOutput(const Raster& image, const SaveOptions& options = {});

using ImageDecoder = Raster (*)(PictureBytes bytes, std::int64_t maxPixels, std::string* reason);

// One format: its kind as the picture header names it, its decoder, and for
// the formats it writes, the writer and the file kind the save dialog lists.
struct ImageCodec {
    const char* headerKind;  // PictureHeader::format
    ImageDecoder decode;
    ImageFormat format;    // of a format it writes
    ImageWriter write;     // null: read only
    const char* fileKind;  // "Bmp File"
};

// The written formats in the save dialog's order, then PBM/PGM/PPM, read only.
inline constexpr ImageCodec kImageCodecs[] = {
    {"bmp", DecodeBmp, ImageFormat::Bmp, WriteBmpImage, "Bmp File"},
    {"jpeg", DecodeJpeg, ImageFormat::Jpeg, WriteJpegImage, "Jpg File"},
    {"gif", DecodeGif, ImageFormat::Gif, WriteGifImage, "Gif File"},
    {"png", DecodePng, ImageFormat::Png, WritePngImage, "Png File"},
    {"ppm", DecodePnm, ImageFormat::Bmp, nullptr, nullptr},
};

// The codec of a header's kind, or null.
const ImageCodec* FindImageCodec(const char* headerKind);

struct ImageFormatEntry {
    const char* extension;
    ImageFormat format;
};

// The extensions of the written formats, a format's in the order the save
// dialog lists them.
inline constexpr ImageFormatEntry kImageFormats[] = {
    {"bmp", ImageFormat::Bmp},   {"dib", ImageFormat::Bmp},  {"jpg", ImageFormat::Jpeg},
    {"jpeg", ImageFormat::Jpeg}, {"jpe", ImageFormat::Jpeg}, {"gif", ImageFormat::Gif},
    {"png", ImageFormat::Png},
};

// The save dialog's filters from the two tables: "Bmp File(*.bmp;*.dib)
// (*.bmp *.dib);;Jpg File(...) (...);;...".
std::string SaveFileFilters();

// The text after the last '.' of the file name (not of a folder); empty
// when the name has none.
std::string FileExtension(const std::string& path);

// The table row for an extension, compared without regard to (ASCII) case;
// null when the extension is not in the table.
const ImageFormatEntry* FindImageFormat(const std::string& extension);

// What the save command and the Save button say for a name outside the table.
inline constexpr char kUnknownImageFormat[] = "Unknown Image Format.";
// What the commands say for such a name, after their "huelet NAME: ":
// "unknown image format 'y.tiff' (BMP, JPEG, GIF or PNG)".
std::string UnknownImageFormatMessage(const std::string& path);

// Writes `image` in the format the extension of `path` picks, or says why
// not: "there is no image to save" for an empty picture, kUnknownImageFormat
// for a name outside the table, else the writer's reason. On failure
// nothing is left at `path`.
WriteResult SaveImage(const Raster& image, const std::string& path,
                      const SaveOptions& options = {});
