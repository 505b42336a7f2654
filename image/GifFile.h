#pragma once
// GIF files through giflib: one image, the palette as the global colour
// table in its own order, no local table.
#include "image/WriteResult.h"

#include <QImage>
#include <QString>

// `indexed` must be Format_Indexed8 with 1 to 256 table entries. Written
// through a temporary file beside `path`; on failure nothing is left behind.
WriteResult WriteGifFile(const QImage& indexed, const QString& path);
