#pragma once
#include "base/Color.h"

#include <QImage>
#include <QPoint>
#include <QRect>

// A pick's read of the live screen: one grab covers both what the
// magnifier shows and the square the colour is the mean of.
struct ScreenSample {
    Color color = 0;
    QImage view;  // exactly `view`'s rectangle as asked for
};

// The colour at `point` for sample size `size` (SampleArea.h), and the
// screen in `view` (which holds `point`), from one grab of the screen.
ScreenSample ReadScreenSample(QPoint point, int size, const QRect& view);
// The colour alone.
Color ReadSampleColor(QPoint point, int size);
