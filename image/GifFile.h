#pragma once
// GIF files through giflib: one image, the palette as the global colour
// table in its own order, no local table.
#include "image/Raster.h"
#include "image/RowGate.h"
#include "image/WriteResult.h"

#include <string>

// `indexed` must be Indexed8 with 1 to 256 table entries. Written
// through a temporary file beside `path`; on failure nothing is left behind.
// With `rows`, each row is coded once `rows` says it is done (the rows are
// being made on another thread meanwhile).
WriteResult WriteGifFile(const Raster& indexed, const std::string& path,
                         const RowGate* rows = nullptr);
