#pragma once
// The portal's picture of the desktop in the desktop's device pixels. The
// portal draws the whole layout at one scale: where every output has the
// same scale that is each output's device pixels (grim and KWin draw at the
// largest scale, so outputs of a smaller one come enlarged), and where the
// picture already holds the outputs' device pixels side by side (GNOME) it
// is taken as it is.
#include "platform/ScreenLayout.h"

#include <QImage>

#include <vector>

// `outputs`: the compositor's outputs, their layout corners, device rects
// and device pixels per layout pixel as scales. The picture laid out on the outputs' device
// rects, each output's part brought to its device size (an output the
// portal enlarged comes back averaged: where the portal smoothed as it
// enlarged, as grim does, colours along sharp edges are blends); null when
// the picture fits neither way.
QImage PictureInDevicePixels(const QImage& picture, const std::vector<MonitorInfo>& outputs);
