/*
 * Turns the artwork table into files. DrawArtwork maps each entry's id to the art function that
 * draws it, and DrawArtworkAt draws the same entry at a larger scale. WriteArtwork walks
 * ArtworkTable() and saves each picture, plus one file per scale of kArtScales for kinds with
 * scaled variants. It then writes the desktop icons at every size of kDesktopIconSizes, the SVG
 * icon recorded from the same painting code, and the qrc text from ArtworkQrcText. The first
 * failure stops the run, and the message names the file that failed.
 */
#include "res/tools/ArtGenerator.h"

#include "res/Artwork.h"
#include "res/tools/ArtDraw.h"
#include "res/tools/SvgRecorder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// Pictures of kind Picture are JPEG files, like the resource type they stand
// for; everything else is lossless PNG.
bool SaveArtworkImage(const QImage& image, const QString& path)
{
    // The choice rests only on the path's ending, so only a table file name ending in ".jpg" gives
    // a JPEG file.
    if (path.endsWith(QStringLiteral(".jpg")))
        return image.save(path, "JPG", kPictureQuality);
    return image.save(path, "PNG");
}

}  // namespace

// An id missing from the switch falls to default and gives a null image, which WriteArtwork
// reports as a file it cannot write. Icons take their pixel size from entry.width; strips and
// pictures choose their own canvas sizes.
QImage DrawArtwork(const ArtworkEntry& entry)
{
    using namespace art;
    switch (entry.id) {
    case 132:
    case 133:
    case 134: return DrawToolbarStrip(entry.id);
    case 188: return DrawConvertStrip();
    case 139: return DrawStripes();
    case 143:
    // 143 passes true and gets the plus strip; 144 gets the minus strip.
    case 144: return DrawZoomStrip(entry.id == 143);
    case 145: return DrawPickStrip();
    case 146:
    case 147:
    case 148: return DrawSwatchStrip(entry.id);
    case 180: return DrawArrowStrip();
    case 212: return DrawPreviewPicture();
    case 128:
    case 194:
    case 195: return DrawAppIcon(entry.id, entry.width);
    case 142: return DrawEyedropperCursor();
    case 191: return DrawZoomerIcon(entry.width);
    case 193: return DrawBigViewerIcon(entry.width);
    case 199: return DrawDeskIconSnapshotIcon(entry.width);
    case 166:
    case 167:
    case 186:
    case 200: return DrawCaptureButtonStrip(entry.id);
    case 163:
    // 163 passes dragging = true (a dashed ring where the target was); 164 gets the resting
    // picture with the red target.
    case 164: return DrawWindowCapturePicture(entry.id == 163);
    case 162: return DrawWindowCaptureCursor();
    case 201:
    case 203:
    case 204:
    case 205:
    case 210:
    case 211: return DrawCaptureBackground(entry.id);
    case 159:
    case 160:
    case 161:
    case 165: return DrawImageWindowButtonStrip(entry.id);
    case 207:
    case 208:
    case 209: return DrawCaptureIcon(entry.id);
    case 196: return DrawAboutPicture();
    case 170:
    case 171:
    case 172:
    case 173:
    case 174:
    case 178:
    case 183: return DrawFontButtonStrip(entry.id);
    case 179: return DrawTrueTypeMark();
    case 177: return DrawStopStrip();
    case 176: return DrawScanAnimation();
    default: return {};
    }
}

QImage DrawArtworkAt(const ArtworkEntry& entry, int scale)
{
    // The scale is global drawing state, so it is set just for this drawing and reset to 1 right
    // after, which leaves later DrawArtwork calls at one pixel per unit.
    art::SetDrawScale(scale);
    QImage image = DrawArtwork(entry);
    art::SetDrawScale(1);
    const QSize want(entry.width * scale, entry.height * scale);
    // Pictures set pixel by pixel ignore the scale. Example: a 15 x 16 entry at scale 2 wants 30 x
    // 32 but comes out 15 x 16, so it is drawn again at scale 1 and each pixel is enlarged to a 2
    // x 2 block.
    if (image.size() != want) {
        const QImage plain = DrawArtwork(entry);
        image = plain.scaled(want, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    }
    // Whether it was drawn at scale or enlarged, the returned image reports a device pixel ratio
    // of 1.
    image.setDevicePixelRatio(1);
    return image;
}

QString ArtworkQrcText()
{
    QString text = QStringLiteral(
        "<!DOCTYPE RCC>\n<RCC version=\"1.0\">\n"
        "<qresource prefix=\"/huelet\">\n");
    // The lines follow the order WriteArtwork writes the files in: the entry's file, then its
    // variant for each scale. The paths are relative to resDir, which is where huelet.qrc is
    // written.
    for (const ArtworkEntry& entry : ArtworkTable()) {
        text += QStringLiteral("    <file>%1</file>\n").arg(QLatin1String(entry.file));
        if (HasScaledVariants(entry.kind))
            for (const int scale : kArtScales)
                text += QStringLiteral("    <file>%1</file>\n")
                            .arg(ArtworkVariantFile(entry.file, scale));
    }
    text += QStringLiteral("</qresource>\n</RCC>\n");
    return text;
}

bool WriteArtwork(const QString& resDir, QString* error)
{
    const QDir dir(resDir);
    for (const ArtworkEntry& entry : ArtworkTable()) {
        const QString path = dir.filePath(QLatin1String(entry.file));
        const QImage image = DrawArtwork(entry);
        // A null image, a folder that cannot be made, or a failed save all stop the run here.
        if (image.isNull() || !QDir().mkpath(QFileInfo(path).path()) ||
            !SaveArtworkImage(image, path)) {
            if (error)
                *error = QStringLiteral("cannot write %1").arg(path);
            return false;
        }
        if (!HasScaledVariants(entry.kind))
            continue;
        for (const int scale : kArtScales) {
            const QString variant = dir.filePath(ArtworkVariantFile(entry.file, scale));
            // Each variant goes through SaveArtworkImage, so it also gets JPEG or PNG by its own
            // file name.
            if (!SaveArtworkImage(DrawArtworkAt(entry, scale), variant)) {
                if (error)
                    *error = QStringLiteral("cannot write %1").arg(variant);
                return false;
            }
        }
    }
    // Every desktop icon is id 128 drawn at the folder's size and always saved as PNG.
    for (const int size : kDesktopIconSizes) {
        const QString path = dir.filePath(DesktopIconFile(size));
        if (!QDir().mkpath(QFileInfo(path).path()) ||
            !art::DrawAppIcon(128, size).save(path, "PNG")) {
            if (error)
                *error = QStringLiteral("cannot write %1").arg(path);
            return false;
        }
    }
    QFile svg(dir.filePath(QLatin1String(kDesktopIconSvgFile)));
    // Truncate replaces an older file, and a negative result from write() counts as failure.
    if (!svg.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        svg.write(DesktopIconSvg().toUtf8()) < 0) {
        if (error)
            *error = QStringLiteral("cannot write %1").arg(svg.fileName());
        return false;
    }
    // The qrc file is written last, only after every picture it lists has been written.
    QFile qrc(dir.filePath(QStringLiteral("huelet.qrc")));
    if (!qrc.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        qrc.write(ArtworkQrcText().toUtf8()) < 0) {
        if (error)
            *error = QStringLiteral("cannot write %1").arg(qrc.fileName());
        return false;
    }
    return true;
}

// For example, 48 gives "desktop/huelet-48.png".
QString DesktopIconFile(int size) { return QStringLiteral("desktop/huelet-%1.png").arg(size); }

QString DesktopIconSvg()
{
    // 64 units: the outlines keep the weight they have at 64 pixels.
    SvgRecorder recorder(64);
    QPainter p(&recorder);
    art::PaintAppIcon(p, 128, 64);
    // The painter is ended before Svg() is read, so every drawing call has reached the recorder.
    p.end();
    return recorder.Svg();
}
