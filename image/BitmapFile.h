#pragma once
// BMP files as the program writes them: a 14-byte file header, a 40-byte
// info header, for 1 and 8 bits the full colour table, and bottom-up rows
// padded to 4 bytes; anything deeper than 8 bits becomes 24 bits without a
// table.
#include "image/Raster.h"
#include "image/WriteResult.h"

#include <string>

// Written through a temporary file beside `path` that replaces it only when
// every byte is on disk; on failure nothing is left behind.
WriteResult WriteBitmapFile(const Raster& bitmap, const std::string& path);
