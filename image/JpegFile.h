#pragma once
// JPEG files written straight from a picture's own rows through libjpeg,
// with no per-row copy: 32-bit pixels go in as blue-green-red-unused bytes.
#include "image/Raster.h"
#include "image/SaveOptions.h"
#include "image/WriteResult.h"

#include <string>

// Writes through a temporary file beside `path` that becomes `path` only
// when everything went well; otherwise nothing is left and the reason says
// why (a libjpeg complaint, a short write, a failed rename).
WriteResult WriteJpegFile(const Raster& image, const std::string& path, const SaveOptions& options);
