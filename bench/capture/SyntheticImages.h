#pragma once
// Pictures drawn by code for the image benchmarks: nothing is downloaded.
#include <QImage>

// A desktop with windows, title bars, text-like strokes and icons: large
// flat areas, few distinct colours, long runs.
QImage ScreenshotLikeImage(int width, int height);
// Smooth colour fields with grain: almost every pixel a new colour.
QImage PhotoLikeImage(int width, int height);
