#pragma once
// PNG files from a picture's own rows, compressed in horizontal bands on all
// cores at once: zlib codes each band as its part of the one deflate stream
// a PNG holds, and libspng writes the chunks ahead of the image data.
//
// Each picture is written in the fewest bits that hold it exactly (see
// PngColors.h): greyscale when all grey, a palette of 1 to 8 bits when at
// most 256 colours, else 8-bit RGB (RGBA where the picture has an alpha
// channel); each stretch of rows is filtered as libpng chooses filters or
// left unfiltered, and coded for matches or for runs alone, as a trial on a
// sample of its rows finds smallest (see PngBands.cpp).
#include "image/Raster.h"
#include "image/SaveOptions.h"
#include "image/WriteResult.h"

#include <cstdint>
#include <functional>
#include <string>

// Writes through a temporary file beside `path` that becomes `path` only
// when everything went well; otherwise nothing is left and the reason says
// why (a rejected header, no memory, a short write, a failed rename).
WriteResult WritePngFile(const Raster& image, const std::string& path,
                         PngEffort effort = PngEffort::Small);

// The same file into an open descriptor (standard output for `capture -o -`),
// which stays open; `name` is what the reason calls it.
WriteResult WritePngToDescriptor(const Raster& image, int fd, const std::string& name,
                                 PngEffort effort = PngEffort::Small);

// Rows [first, first + count) of a picture back to back into `out`; false
// when they cannot be had.
using PngRowReader = std::function<bool(int first, int count, std::uint8_t* out)>;

// The file WritePngFile writes of a picture of three-byte RGB rows (a raw
// PPM's) that `read` gives as they are wanted, so that the picture is never
// held whole. A failed read fails the save (the reason says the picture is
// cut short), leaving nothing.
WriteResult WritePngFromRows(int width, int height, const PngRowReader& read,
                             const std::string& path, PngEffort effort = PngEffort::Small);
