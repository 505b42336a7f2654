/*
 * Holds the process-wide table of custom colours and moves it to and from a section of an INI
 * file. Settings() keeps the path and section that SetCustomColorSettings changes, and each load
 * or save reads them afresh, so a change of place must come before the load or save it is meant
 * for.
 */
#include "color/core/CustomColors.h"

#include "settings/DataDirectory.h"
#include "settings/ProfileIni.h"

namespace {

struct CustomColorSettings {
    QString path;
    QString section = QStringLiteral("COMMONCOLORDLG");
};

CustomColorSettings& Settings()
{
    static CustomColorSettings settings;
    return settings;
}

// The settings file unless a caller named another.
QString FilePath() { return Settings().path.isEmpty() ? SettingsFilePath() : Settings().path; }

// Zero-padded to two digits: entry 3 is key Number03 and entry 15 is Number15.
QString KeyName(int n) { return QStringLiteral("Number%1").arg(n, 2, 10, QLatin1Char('0')); }

}  // namespace

std::array<Color, kCustomColorCount>& CustomColors()
{
    // Built once, all white, and kept until a load finds a key or a caller fills the table.
    static std::array<Color, kCustomColorCount> colors = [] {
        std::array<Color, kCustomColorCount> white;
        white.fill(0x00FFFFFFu);
        return white;
    }();
    return colors;
}

void SetCustomColorSettings(const QString& path, const QString& section)
{
    Settings().path = path;
    Settings().section = section;
}

void LoadCustomColors()
{
    const CustomColorSettings& s = Settings();
    const QString path = FilePath();
    for (int n = 0; n < kCustomColorCount; ++n) {
        // A missing key gives kNoColor, so its entry keeps what it held, not white.
        const unsigned value = ReadIniInt(s.section, KeyName(n), kNoColor, path);
        if (value != kNoColor)
            CustomColors()[static_cast<std::size_t>(n)] = value;
    }
}

void SaveCustomColors()
{
    const CustomColorSettings& s = Settings();
    const QString path = FilePath();
    for (int n = 0; n < kCustomColorCount; ++n)
        WriteIniString(s.section, KeyName(n),
                       QString::number(CustomColors()[static_cast<std::size_t>(n)]), path);
}

void FillCustomColors(const Color& color) { CustomColors().fill(color); }
