#pragma once
// Maps an image onto a fixed palette, with or without Floyd-Steinberg error
// diffusion.
#include "image/NearestPaletteIndex.h"
#include "image/PackedDib.h"
#include "image/Raster.h"
#include "image/RowGate.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

// An 8-bit image whose colour table is exactly the palette. With error
// diffusion, each pixel's error against its chosen entry goes 7/16 right,
// 3/16 below left, 5/16 below and 1/16 below right (left to right, top to
// bottom; carried errors are added rounded to the nearest whole value).
Raster ReduceToPalette(const Raster& image, const RgbQuad* palette, unsigned count,
                       bool errorDiffusion);
// The same into `out` (Indexed8, the image's size, its table the palette),
// publishing each row to `rows` once it is done, so that another thread can
// code it meanwhile. `image` is Rgb32, Argb32 or Rgb24. A big picture's
// diffusion is walked by `threads` threads at once (0: as many as repay
// themselves, up to the cores), with the same result as one.
void MapToPalette(const Raster& image, const RgbQuad* palette, unsigned count, bool errorDiffusion,
                  Raster& out, RowGate* rows = nullptr, int threads = 0);
// The threads MapToPalette's diffusion is worth for a picture: several
// when it is big enough to repay them and that many processors are free
// now. Asked before starting threads of one's own, which would count as
// taking processors.
int DiffusionThreads(int width, int height);
// The colour table of a palette, as MapToPalette's `out` holds it.
std::vector<Argb> PaletteTable(const RgbQuad* palette, unsigned count);
