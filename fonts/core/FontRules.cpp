/*
 * Integer helpers that turn point sizes and menu choices into LogFont values and LogFont into
 * QFont. They also decide whether a remembered window rectangle still fits the work area.
 */
#include "fonts/core/FontRules.h"

#include <cstdint>

int MulDiv(int a, int b, int c)
{
    if (c == 0)
        return -1;
    // A 64-bit product cannot overflow for any two ints.
    const std::int64_t product = static_cast<std::int64_t>(a) * b;
    const std::int64_t half = (c > 0 ? c : -c) / 2;
    const bool negative = (product < 0) != (c < 0);
    // MulDiv(10, 96, 72): (960 + 36) / 72 = 13. MulDiv(-3, 1, 2): (3 + 1) / 2 = 2, negated to -2,
    // so -1.5 rounds away from zero.
    const std::int64_t magnitude = ((product < 0 ? -product : product) + half) / (c > 0 ? c : -c);
    return static_cast<int>(negative ? -magnitude : magnitude);
}

// 10 points at 96 dpi give -13.
int HeightForPoints(int points, int dpi) { return -MulDiv(points, dpi, 72); }

int QualityForPrintIndex(int index, int current)
{
    static constexpr int kQuality[] = {CLEARTYPE_NATURAL_QUALITY, CLEARTYPE_QUALITY,
                                       ANTIALIASED_QUALITY, DEFAULT_QUALITY};
    return index >= 0 && index < 4 ? kQuality[index] : current;
}

QFont ToQFont(const LogFont& lf)
{
    QFont font(lf.faceName);
    if (lf.height != 0)
        font.setPixelSize(lf.height < 0 ? -lf.height : lf.height);
    // Any weight below FW_BOLD draws normal.
    font.setWeight(lf.weight >= FW_BOLD ? QFont::Bold : QFont::Normal);
    font.setItalic(lf.italic);
    font.setUnderline(lf.underline);
    switch (lf.quality) {
    case CLEARTYPE_NATURAL_QUALITY:
        font.setStyleStrategy(QFont::PreferAntialias);
        font.setHintingPreference(QFont::PreferNoHinting);
        break;
    case CLEARTYPE_QUALITY:
        font.setStyleStrategy(QFont::PreferAntialias);
        font.setHintingPreference(QFont::PreferFullHinting);
        break;
    case ANTIALIASED_QUALITY:
        font.setStyleStrategy(
            static_cast<QFont::StyleStrategy>(QFont::PreferAntialias | QFont::NoSubpixelAntialias));
        font.setHintingPreference(QFont::PreferDefaultHinting);
        break;
    default:
        font.setStyleStrategy(QFont::PreferDefault);
        font.setHintingPreference(QFont::PreferDefaultHinting);
        break;
    }
    return font;
}

namespace {

bool PtInRect(const QRect& r, int x, int y)
{
    // Right and bottom edges lie outside, as the window system counts them.
    return x >= r.left() && x < r.left() + r.width() && y >= r.top() && y < r.top() + r.height();
}

}  // namespace

bool SavedRectFits(const QRect& saved, const QRect& workArea)
{
    const int right = saved.left() + saved.width();
    const int bottom = saved.top() + saved.height();
    // A rectangle exactly filling a 1920-wide area fails: its right, 1920, is not below the area's
    // 1920.
    return PtInRect(workArea, saved.left(), saved.top()) && PtInRect(workArea, right, bottom);
}

QRect NeverPlacedRect() { return QRect(QPoint(-500, -500), QSize(0, 0)); }
