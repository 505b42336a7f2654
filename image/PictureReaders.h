#pragma once
// Decoders of whole picture files held in memory, one per kind, each giving
// the pixel format the writers take as it is: PNG through libspng, JPEG
// through libjpeg, GIF (its first image) through giflib, BMP and PBM/PGM/PPM
// by the program's own code. Each checks the size the file asks for against
// `maxPixels` before it takes any pixel memory, and refuses a damaged or
// cut-short file with a reason (null raster, `*reason` set, no file name).
#include "image/Raster.h"

#include <cstdint>
#include <span>
#include <string>

using PictureBytes = std::span<const std::uint8_t>;

// 1-bit pictures come as Mono, 4- and 8-bit ones (also run-length coded) as
// Indexed8, deeper ones as Rgb32, or Argb32 when the header gives an alpha mask.
Raster DecodeBmp(PictureBytes bytes, std::int64_t maxPixels, std::string* reason);
// 1-bit grey as Mono, 8-bit grey as Grey8, palettes and 2- and 4-bit grey as
// Indexed8, colour as Rgb32 (Argb32 with alpha); 16-bit samples are rounded
// to 8 bits. The iCCP profile and the pHYs resolution are kept.
Raster DecodePng(PictureBytes bytes, std::int64_t maxPixels, std::string* reason);
// Grey as Grey8, colour and CMYK as Rgb32; the ICC profile and the JFIF
// resolution are kept.
Raster DecodeJpeg(PictureBytes bytes, std::int64_t maxPixels, std::string* reason);
// The first image on its screen, as Rgb32, or Argb32 when it has a
// transparent colour (which is then left transparent).
Raster DecodeGif(PictureBytes bytes, std::int64_t maxPixels, std::string* reason);
// P1 to P6: bitmaps as Mono, greymaps as Grey8, pixmaps as Rgb24; samples
// of another largest value than 255 scaled to 8 bits.
Raster DecodePnm(PictureBytes bytes, std::int64_t maxPixels, std::string* reason);

// The one wording of a picture over the limit.
std::string TooLargeText(std::int64_t width, std::int64_t height);
