#pragma once
#include "res/ArtworkTable.h"

#include <QImage>
#include <QString>

// Draws the picture of one table entry (null image for an entry it does
// not know, which the tests catch).
QImage DrawArtwork(const ArtworkEntry& entry);

// The same picture drawn at `scale` (kArtScales): drawn anew where the
// drawing works in units; pictures set pixel by pixel (the stripes, the
// pixel font, the arrows) are enlarged block for block, which keeps them
// exactly as sharp.
QImage DrawArtworkAt(const ArtworkEntry& entry, int scale);

// The resource collection file listing every picture of the table.
QString ArtworkQrcText();

// JPEG quality of the Picture entries.
inline constexpr int kPictureQuality = 92;

// The program's icon for desktops (menus, launchers), outside the compiled
// resources: sizes of the icon theme's folders, written under res/ as
// DesktopIconFile(size).
inline constexpr int kDesktopIconSizes[] = {16, 24, 32, 48, 64, 128, 256};
QString DesktopIconFile(int size);
// The same icon as SVG, for the theme's scalable folder.
inline constexpr const char* kDesktopIconSvgFile = "desktop/huelet.svg";
QString DesktopIconSvg();

// Writes every picture, the desktop icons and huelet.qrc under `resDir` (the folders are made).
// Answers false with a message naming the file that could not be written.
bool WriteArtwork(const QString& resDir, QString* error);
