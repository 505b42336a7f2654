#pragma once
#include "base/Color.h"
#include "color/core/ColorHistory.h"

#include <QString>

// What the pick keeps in the settings file beside the design's keys, each in
// a section of its own: the sample size and the colour history. Every
// change is written at once (the settings file's safe writer), read anew
// first, so that `huelet pick` and the running window add to one history.

inline constexpr const char* kSampleSection = "PickSample";
inline constexpr const char* kHistorySection = "ColorHistory";

// The kept sample size (1 when none is kept or the kept one is no size).
int LoadSampleSize(const QString& path);
bool SaveSampleSize(const QString& path, int size);

ColorHistory LoadColorHistory(const QString& path);
bool SaveColorHistory(const QString& path, const ColorHistory& history);
// Reads the history, puts `color` in front and writes it back.
bool RecordColor(const QString& path, Color color);
