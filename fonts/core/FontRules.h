#pragma once
#include <QFont>
#include <QRect>
#include <QString>

#include <cstdint>

// The rendering qualities a font can ask for.
inline constexpr int DEFAULT_QUALITY = 0;
inline constexpr int ANTIALIASED_QUALITY = 4;
inline constexpr int CLEARTYPE_QUALITY = 5;
inline constexpr int CLEARTYPE_NATURAL_QUALITY = 6;
inline constexpr int FW_BOLD = 700;

// The logical description of a font that the list, the panel and the big
// viewer pass between them; turned into a QFont only where text is drawn.
struct LogFont {
    int height = 0;  // negative: character height in pixels; 0: the font's default
    int weight = 0;  // 0 or FW_BOLD
    bool italic = false;
    bool underline = false;
    int quality = CLEARTYPE_QUALITY;
    QString faceName;
    friend bool operator==(const LogFont&, const LogFont&) = default;
};

// a * b / c rounded to the nearest, halves away from zero; -1 for c == 0.
int MulDiv(int a, int b, int c);

// -MulDiv(points, dpi, 72): a height that asks for the character size.
int HeightForPoints(int points, int dpi);

// The Print Option index (0 Clear Natural, 1 Clear Type, 2 Antialiased,
// 3 Default) as a font quality; an index outside 0..3 keeps `current`.
int QualityForPrintIndex(int index, int current);

// The font Qt draws for a LogFont: quality maps onto antialiasing and
// hinting (Clear Natural: antialiased, no hinting; Clear Type: antialiased,
// full hinting; Antialiased: greyscale; Default: the system's choice).
QFont ToQFont(const LogFont& lf);

// Where a big viewer opens: the remembered rectangle when both its top-left
// and its bottom-right corner lie in the work area (left/top edges inside,
// right/bottom edges outside, as a point-in-rectangle test has it), else
// nothing (the window keeps its centred place at its first size).
bool SavedRectFits(const QRect& saved, const QRect& workArea);
// The rectangle that means "never placed yet".
QRect NeverPlacedRect();
