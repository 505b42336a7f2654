#pragma once
// Pictures the commands take in: BMP, PNG, JPEG, GIF and PBM/PGM/PPM. The
// input is read once ('-' is standard input, so pipes work), never more
// bytes than the largest allowed picture can take, and checked before any
// pixel memory is taken: not cut short, and no larger than the limit. Raw
// 8-bit PPM comes as Rgb24, straight from the file's bytes.
#include "image/Raster.h"
#include "image/SaveOptions.h"
#include "image/WriteResult.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

// 512 MiB of 32-bit pixels: four 8K screens.
inline constexpr std::int64_t kDefaultMaxPixels = std::int64_t(128) << 20;

// The most bytes an input may have for that many pixels: raw 16-bit PPM
// holds 6 bytes a pixel, and headers and tables come on top.
std::int64_t MaxInputBytes(std::int64_t maxPixels);

// The whole input, at most `maxBytes`; nullopt with a reason naming it when
// it cannot be read, is a folder or holds more.
std::optional<std::vector<std::uint8_t>> ReadInputBytes(const std::string& path,
                                                        std::int64_t maxBytes, std::string* reason);

// Null with a reason that names the file when it can't be read or decoded.
Raster ReadInputImage(const std::string& path, std::string* reason,
                      std::int64_t maxPixels = kDefaultMaxPixels);
Raster DecodeInputImage(std::span<const std::uint8_t> bytes, const std::string& path,
                        std::string* reason, std::int64_t maxPixels = kDefaultMaxPixels);
