#pragma once
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QSize>

// What the magnifier shows, without the widget: the zoom table, the source
// rectangle round the pick point and the magnified picture with its marker.
enum class MarkerKind { Box = 0, Cross = 1 };

inline constexpr int kMinZoom = 1;
inline constexpr int kMaxZoom = 14;
// The view is 77 x 77 with a 1-pixel frame; the centre follows the
// integer arithmetic of the inner rectangle (1..76): (1 + 76) / 2 - 1.
inline constexpr QSize kMagnifierClient(77, 77);
inline constexpr QSize kMagnifiedSize(75, 75);
inline constexpr QPoint kMagnifierCentre(37, 37);

// Marker drawn after a zoom step to `factor` (1..14).
MarkerKind MarkerForFactor(int factor);

// The magnifier's factor at start, and a step from `factor`: the new factor,
// clamped to 1..14.
inline constexpr int kStartZoom = 3;
int StepZoomFactor(int factor, int delta);

// Screen rectangle the view magnifies round `pickPoint`; not clamped to the
// screen, so near an edge part of it lies outside.
QRect MagnifierSourceRect(QPoint pickPoint, int factor);

// The 75 x 75 picture: `source` (of MagnifierSourceRect's size) stretched by
// nearest neighbour, then the marker in black; with a sample size above 1
// (SampleArea.h) the square the colour is the mean of is framed, a black
// line just outside it and a white one outside that, so that it shows on
// any picture.
QImage DrawMagnifiedPicture(const QImage& source, int factor, MarkerKind marker,
                            int sampleSize = 1);
// Where that frame's black line runs in the 75 x 75 picture (it may reach
// past the picture's edges); empty for sample size 1.
QRect SampleFrameRect(int factor, int sampleSize);
