/*
 * Reads and writes the sample size and the colour history under their own sections of the settings
 * file at `path`. Each save writes its value at once. RecordColor loads, adds and saves in one
 * call, so every record starts from what the file holds at that moment.
 */
#include "color/core/PickSettings.h"

#include "color/core/SampleArea.h"
#include "settings/ProfileIni.h"

namespace {

const QString kSizeKey = QStringLiteral("Size");
const QString kColorsKey = QStringLiteral("Colors");

}  // namespace

int LoadSampleSize(const QString& path)
{
    // Held as unsigned, so a negative stored number turns large and fails the upper bound before
    // the int cast. An even or out-of-range value also falls back to kMinSampleSize.
    const unsigned size = ReadIniInt(QLatin1String(kSampleSection), kSizeKey, kMinSampleSize, path);
    return size <= kMaxSampleSize && IsSampleSize(static_cast<int>(size)) ? static_cast<int>(size)
                                                                          : kMinSampleSize;
}

bool SaveSampleSize(const QString& path, int size)
{
    // A size that is not a valid sample size is not written and gives false.
    return IsSampleSize(size) &&
           WriteIniString(QLatin1String(kSampleSection), kSizeKey, QString::number(size), path);
}

ColorHistory LoadColorHistory(const QString& path)
{
    const QString text = ReadIniString(QLatin1String(kHistorySection), kColorsKey, QString(), path);
    return ColorHistory::FromText(text.toStdString());
}

bool SaveColorHistory(const QString& path, const ColorHistory& history)
{
    return WriteIniString(QLatin1String(kHistorySection), kColorsKey,
                          QString::fromStdString(history.ToText()), path);
}

bool RecordColor(const QString& path, Color color)
{
    ColorHistory history = LoadColorHistory(path);
    history.Add(color);
    return SaveColorHistory(path, history);
}
