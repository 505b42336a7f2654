#pragma once
#include <QCursor>
#include <QIcon>
#include <QImage>
#include <QRgb>
#include <QString>

enum class ArtKind;

// The program's pictures, looked up by their resource number (the numbers the
// dialogs and image buttons use). Strips come back exactly as drawn, mask
// colour included, so a caller cuts images and applies the mask colour of its
// own image set. Unknown ids give a null image, a null icon, or the arrow
// cursor; they never throw.
QImage LoadBitmapResource(int id);
// The bitmap drawn for `devicePixelRatio`: at a ratio above 1 the 2x or 3x
// variant that covers it, with its ratio set, so it paints at the table's
// size in logical pixels with every device pixel drawn.
QImage LoadBitmapResource(int id, double devicePixelRatio);
// The file of an entry's variant at `scale` (1: the file itself).
QString ArtworkVariantFile(const char* file, int scale);
// The variant drawn for `devicePixelRatio`: 1 up to a ratio of 1, else the
// smallest scale with at least the ratio's pixels, else the largest.
int ArtworkVariantScale(double devicePixelRatio);

// Every size drawn for the icon (16, 32 and 48 pixels) in one QIcon, with
// the 2x and 3x variants for sizes not drawn otherwise.
QIcon LoadIconResource(int id);

// Where the first entry of that id and kind lives among the compiled
// resources (":/huelet/..."); empty for an id the table does not hold.
QString ArtworkResourcePath(int id, ArtKind kind);

// The cursor with its hot spot set (the eyedropper's tip for 142).
QCursor LoadCursorResource(int id);

// A copy of `image` in ARGB32 with every pixel of `maskColor` made fully
// transparent: what a masked image-list add does with a strip.
QImage ApplyMaskColor(const QImage& image, QRgb maskColor);
