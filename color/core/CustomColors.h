#pragma once
#include "base/Color.h"

#include <QString>

#include <array>

// The 16 custom colours every colour dialog of the program shares, kept in
// the settings file between runs.
inline constexpr int kCustomColorCount = 16;

std::array<Color, kCustomColorCount>& CustomColors();

// Where the table is read and written (file path and section).
void SetCustomColorSettings(const QString& path, const QString& section);

// Each key "Number00".."Number15" found (not 0xFF000000) replaces its entry.
void LoadCustomColors();
// Writes all 16 keys; callers do it after OK, never after Cancel.
void SaveCustomColors();
void FillCustomColors(const Color& color);
