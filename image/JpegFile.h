#pragma once
// JPEG files written straight from a picture's own rows through libjpeg,
// with no per-row copy: 32-bit pixels go in as blue-green-red-unused bytes.
// Large baseline pictures are coded in strips on several threads
// (JpegStrips.h): the file then holds restart markers, and decodes to the
// same pixels as a coding in one piece.
#include "image/Raster.h"
#include "image/SaveOptions.h"
#include "image/WriteResult.h"

#include <functional>
#include <string>

// How many rows each strip holds: as the picture's size says, or (for
// tests) this many whatever its size, rounded down to whole rows of MCUs;
// 0 codes the picture in one piece.
inline constexpr int kJpegStripsBySize = -1;

// Writes through a temporary file beside `path` that becomes `path` only
// when everything went well; otherwise nothing is left and the reason says
// why (a libjpeg complaint, a short write, a failed rename).
WriteResult WriteJpegFile(const Raster& image, const std::string& path, const SaveOptions& options,
                          int stripRows = kJpegStripsBySize);

// Fills the first `count` rows of `band` with the picture's rows from row
// `first` on; false when the input ends before them. Strips coded at once
// call it at once, each with a band of its own.
using JpegRowReader = std::function<bool(Raster& band, int first, int count)>;

// The same file coded from rows read a band at a time (bands of a few rows
// of `width` pixels, Rgb24 or Grey8 as `format` says) for `height` rows in
// all: the picture is never held whole, and cjpeg's way of reading. When
// `read` fails the result's reason is "the picture is cut short" and
// nothing is left at `path`.
WriteResult WriteJpegRows(int width, int height, PixelFormat format, const JpegRowReader& read,
                          const std::string& path, const SaveOptions& options,
                          int stripRows = kJpegStripsBySize);
