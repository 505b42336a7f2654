#pragma once
#include <QRect>

#include <cstdint>
#include <vector>

// A screen rectangle by its edges, right and bottom exclusive.
struct OutlineRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    friend bool operator==(const OutlineRect&, const OutlineRect&) = default;
};

OutlineRect ToOutlineRect(const QRect& rect);
QRect ToQRect(const OutlineRect& rect);

// The frames of the travelling outline: each edge moves by (to - from) /
// steps, truncated toward zero, so the first frame is one step away from
// `from` and the last may fall short of `to` by the truncation. A step count
// of 0 counts as 1.
std::vector<OutlineRect> OutlineFrames(const OutlineRect& from, const OutlineRect& to,
                                       std::uint8_t steps);

// Draws each frame on the screen with the inverting outline, holds it 10 ms
// and draws it again, which erases it: the screen is as it was afterwards.
// Blocks the calling thread for the whole animation.
// The OutlineRect form is in device pixels; the QRect form takes Qt's window
// geometries and maps them onto device pixels first.
void AnimateOutline(const OutlineRect& from, const OutlineRect& to, std::uint8_t steps);
void AnimateOutline(const QRect& from, const QRect& to, std::uint8_t steps);
