#pragma once
#include "res/ArtworkTable.h"

#include <QImage>
#include <QString>

// Draws the picture of one table entry (null image for an entry it does
// not know, which the tests catch).
QImage DrawArtwork(const ArtworkEntry& entry);

// The resource collection file listing every picture of the table.
QString ArtworkQrcText();

// Writes every picture and huelet.qrc under `resDir` (the folders are made).
// Answers false with a message naming the file that could not be written.
bool WriteArtwork(const QString& resDir, QString* error);
