#pragma once
// How a picture becomes what a GIF holds: the octree quantizer's 256-colour
// palette (ColorQuantizer(256, 7) on the picture's DIB), then error
// diffusion onto exactly that palette (unused entries stay black).
#include "image/Raster.h"
#include "image/WriteResult.h"

#include <string>

// Indexed8 with a 256-entry table; a null image when the picture is
// empty or its DIB would not fit in memory.
Raster ReduceForGif(const Raster& picture);

// Reduces the picture as ReduceForGif does and writes the GIF at `path`,
// coding each row while the rows below it are still being reduced (on a
// second thread): the same file, in less time where there are two cores.
WriteResult WriteReducedGif(const Raster& picture, const std::string& path);
