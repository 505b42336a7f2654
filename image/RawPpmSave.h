#pragma once
// `save` of a raw 8-bit PPM file with its rows read as they are coded, so
// the picture is never held whole: the same file as reading it first. Each
// writer is a file of its own, so that a program linking one of them links
// only its codec library.
#include "image/InputImage.h"
#include "image/SaveOptions.h"
#include "image/WriteResult.h"

#include <cstdint>
#include <optional>
#include <string>

// To JPEG. nullopt, having written nothing, when `path` is not a regular
// file holding all of such a picture of at most `maxPixels` (read it whole
// then).
std::optional<WriteResult> SaveRawPpmAsJpeg(const std::string& path, const std::string& output,
                                            const SaveOptions& options,
                                            std::int64_t maxPixels = kDefaultMaxPixels);
// The same for a PNG: the rows each band codes are read as it codes them.
std::optional<WriteResult> SaveRawPpmAsPng(const std::string& path, const std::string& output,
                                           const SaveOptions& options,
                                           std::int64_t maxPixels = kDefaultMaxPixels);
