#pragma once
// JPEG files written straight from a picture's own rows through libjpeg,
// with no per-row copy: 32-bit pixels go in as blue-green-red-unused bytes.
#include "image/Raster.h"
#include "image/SaveOptions.h"
#include "image/WriteResult.h"

#include <functional>
#include <string>

// Writes through a temporary file beside `path` that becomes `path` only
// when everything went well; otherwise nothing is left and the reason says
// why (a libjpeg complaint, a short write, a failed rename).
WriteResult WriteJpegFile(const Raster& image, const std::string& path, const SaveOptions& options);

// Fills the first `count` rows of `band` with the picture's next rows; false
// when the input ends before them.
using JpegRowReader = std::function<bool(Raster& band, int count)>;

// The same file coded from rows read a band at a time (a 24-bit or grey
// `band` of a few rows, refilled by `read`), for `height` rows in all: the
// picture is never held whole, and cjpeg's way of reading. When `read`
// fails the result's reason is "the picture is cut short" and nothing is
// left at `path`.
WriteResult WriteJpegRows(Raster& band, int height, const JpegRowReader& read,
                          const std::string& path, const SaveOptions& options);
