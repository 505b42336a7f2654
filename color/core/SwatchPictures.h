#pragma once
#include <QImage>
#include <QRect>

#include <cstdint>
#include <span>
#include <vector>

// The three swatch palettes and the pictures the swatch windows show. The
// pictures are the palette data: a window reads the colour back from the
// pixel under the cursor, so every cell must be exactly its table colour.
enum class SwatchKind { Adobe, Web, Mac };

struct SwatchInfo {
    SwatchKind kind;
    int bitmapId;       // resource number the panel asks for
    const char* title;  // window title
    int rows;           // rows of 16 cells in the picture
};

inline constexpr SwatchInfo kSwatches[] = {
    {SwatchKind::Adobe, 150, "Adobe", 8},
    {SwatchKind::Web, 152, "Web", 14},
    {SwatchKind::Mac, 151, "Mac", 16},
};

inline constexpr int kSwatchColumns = 16;
inline constexpr int kSwatchPitch = 8;  // 7-pixel cell plus one grid line
inline constexpr int kSwatchCell = 7;
inline constexpr QRgb kSwatchGrid = 0xFF000000u;
inline constexpr QRgb kSwatchFiller = 0xFFD4D0C8u;  // RGB(212,208,200)

const SwatchInfo& GetSwatchInfo(SwatchKind kind);
const SwatchInfo* FindSwatchByBitmap(int bitmapId);

// The palette's colours as 0xRRGGBB, in cell order (row by row).
std::vector<std::uint32_t> SwatchColors(SwatchKind kind);

// The 7 x 7 pixels of cell `index` (0-based, row by row) in the picture.
QRect SwatchCellRect(int index);

// 129 pixels wide, rows * 8 + 1 high, Format_RGB32.
QImage DrawSwatchPicture(SwatchKind kind);
