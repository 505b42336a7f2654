#pragma once
#include <QString>

// Writes `count` copies of a small outline font into `dir`, each renamed to a
// family of its own ("F000000", "F000001", ...), so that a list of many
// families can be timed. The names are patched in place (same length), so
// the files stay valid. Answers the number of files written.
int MakeBenchFonts(const QString& dir, int count);
