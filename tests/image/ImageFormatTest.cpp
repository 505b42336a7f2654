// The format table and SaveImage, the one save path of the save command,
// the Save button and `huelet capture -o`.
#include "image/ColorQuantizer.h"
#include "image/GifReduction.h"
#include "image/ImageFormat.h"
#include "image/PackedDib.h"
#include "image/PaletteDither.h"
#include "tests/image/QtImageCalls.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gif_lib.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <memory>
#include <optional>

namespace {

// Red rises across, green down, blue follows x*y, so nearly every pixel differs; e.g. width 64, x
// 32 gives red 127. Used where a format must reduce many colours.
QImage Picture(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb((x * 255) / width, (y * 255) / height, (x * y) % 256));
    return image;
}

// Only three colours, so even GIF can hold the picture exactly; the odd size 37x23 leaves partial
// rows and blocks.
QImage FewColours()
{
    QImage image(37, 23, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y,
                           (x / 5 + y / 4) % 3 == 0 ? 0xFFFF0000u
                           : (x + y) % 2            ? 0xFF00A0FFu
                                                    : 0xFF102030u);
    return image;
}

QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    // An unopenable file reads as empty, so a missing file fails the comparisons instead of
    // stopping the test.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The start-of-frame markers present in a JPEG: C0 baseline, C2 progressive.
bool HasMarker(const QByteArray& jpeg, unsigned char marker)
{
    // Looks for 0xFF followed by the marker anywhere; in JPEG entropy data a 0xFF is always
    // followed by a stuffed zero, so only a real marker matches.
    return jpeg.contains(QByteArray("\xFF", 1) + char(marker));
}

TEST(ImageFormatTable, ExtensionsPickTheWriterWithoutRegardToCase)
{
    using F = ImageFormat;
    // Only the last path component's extension counts, matched without regard to case: a
    // directory's extension, a trailing dot or space, or a second extension after the known one
    // gives no format.
    const std::pair<const char*, std::optional<F>> cases[] = {
        {"a.bmp", F::Bmp},  {"a.DIB", F::Bmp}, {"shot.JPG", F::Jpeg}, {"x.jpeg", F::Jpeg},
        {"x.Jpe", F::Jpeg}, {"x.gif", F::Gif}, {"x.PnG", F::Png},     {"dir.png/x.tif", {}},
        {"x.tif", {}},      {"noext", {}},     {"dir.gif/noext", {}}, {"x.", {}},
        {"x.bmp.txt", {}},  {"x.png ", {}},
    };
    for (const auto& [path, format] : cases) {
        SCOPED_TRACE(path);
        const ImageFormatEntry* entry = FindImageFormat(FileExtension(QString::fromUtf8(path)));
        if (!format) {
            EXPECT_EQ(entry, nullptr);
        } else {
            ASSERT_NE(entry, nullptr);
            EXPECT_EQ(entry->format, *format);
        }
    }
}

// The save dialog's filters come from the format tables, as the dialog
// has always listed them.
TEST(ImageFormatTable, SaveFiltersListEachWrittenFormatWithItsExtensions)
{
    EXPECT_EQ(
        SaveFileFilters(),
        "Bmp File(*.bmp;*.dib) (*.bmp *.dib);;Jpg File(*.jpg;*.jpeg;*.jpe) (*.jpg *.jpeg *.jpe);;"
        "Gif File(*.gif) (*.gif);;Png File(*.png) (*.png)");
}

// Every kind a picture header names has its decoder in the same table.
TEST(ImageFormatTable, EveryHeaderKindHasACodec)
{
    for (const char* kind : {"bmp", "png", "jpeg", "gif", "ppm"}) {
        ASSERT_NE(FindImageCodec(kind), nullptr) << kind;
        EXPECT_NE(FindImageCodec(kind)->decode, nullptr) << kind;
    }
    EXPECT_EQ(FindImageCodec("tiff"), nullptr);
    EXPECT_EQ(FindImageCodec(nullptr), nullptr);
    EXPECT_EQ(FindImageCodec("ppm")->write, nullptr) << "PBM/PGM/PPM are read only";
}

TEST(SaveImage, JpegBaselineAndProgressiveCoding)
{
    QTemporaryDir dir;
    // Each progressive flag is paired with the start-of-frame marker it must produce.
    const std::pair<bool, unsigned char> cases[] = {{false, 0xC0}, {true, 0xC2}};
    for (const auto& [progressive, marker] : cases) {
        for (int quality : {0, 100}) {
            SCOPED_TRACE(testing::Message()
                         << "progressive " << progressive << " quality " << quality);
            const QString path = dir.filePath(QStringLiteral("p.jpg"));
            ASSERT_TRUE(SaveImage(Picture(64, 48), path, {quality, progressive}));
            const QByteArray jpeg = ReadAll(path);
            EXPECT_TRUE(jpeg.startsWith("\xFF\xD8"));
            EXPECT_TRUE(HasMarker(jpeg, marker));
            // The other kind of frame must be absent, so the file is not both.
            EXPECT_FALSE(HasMarker(jpeg, marker == 0xC0 ? 0xC2 : 0xC0));
            EXPECT_EQ(QImage(path).size(), QSize(64, 48));
        }
    }
}

// A quality outside 0..100 codes as the nearest end.
TEST(SaveImage, JpegQualityIsHeldToItsRange)
{
    QTemporaryDir dir;
    // Each out-of-range quality is saved beside its clamped value and the two files must be
    // identical.
    const std::pair<int, int> cases[] = {{-5, 0}, {250, 100}};
    for (const auto& [asked, held] : cases) {
        SCOPED_TRACE(asked);
        const QString a = dir.filePath(QStringLiteral("a.jpg")),
                      b = dir.filePath(QStringLiteral("b.jpg"));
        ASSERT_TRUE(SaveImage(Picture(16, 16), a, {asked, false}));
        ASSERT_TRUE(SaveImage(Picture(16, 16), b, {held, false}));
        EXPECT_EQ(ReadAll(a), ReadAll(b));
    }
}

TEST(SaveImage, RoundTripsThroughEachFormat)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QImage image = FewColours();
    const std::pair<const char*, bool> cases[] = {
        {"a.bmp", true}, {"a.DIB", true}, {"a.png", true}, {"a.gif", true}, {"a.JPG", false}};
    for (const auto& [name, exact] : cases) {
        SCOPED_TRACE(name);
        const QString path = dir.filePath(QLatin1String(name));
        const auto result = SaveImage(image, path, {90, true});
        ASSERT_TRUE(result.ok) << qPrintable(result.reason);
        // A DIB is read back with the BMP reader named explicitly, since its extension alone is
        // not passed to Qt as a format.
        const bool bmp = FindImageFormat(FileExtension(path))->format == ImageFormat::Bmp;
        const QImage back =
            QImage(path, bmp ? "BMP" : nullptr).convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(back.size(), image.size());
        if (exact) {
            EXPECT_EQ(back, image);
        } else {
            // Only green is compared for the JPEG; the worst per-pixel difference must stay under
            // 80 levels.
            int worst = 0;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    worst = std::max(
                        worst, std::abs(qGreen(back.pixel(x, y)) - qGreen(image.pixel(x, y))));
            EXPECT_LT(worst, 80);
        }
    }
}

TEST(SaveImage, PngKeepsEveryPixel)
{
    QTemporaryDir dir;
    const QImage picture = Picture(17, 5);
    const QString path = dir.filePath(QStringLiteral("p.png"));
    ASSERT_TRUE(SaveImage(picture, path));
    EXPECT_EQ(QImage(path).convertToFormat(QImage::Format_RGB32), picture);
}

struct GifDeleter {
    // Closes a GIF opened for reading, ignoring its error code.
    void operator()(GifFileType* gif) const { DGifCloseFile(gif, nullptr); }
};

std::unique_ptr<GifFileType, GifDeleter> SlurpGif(const QString& path)
{
    int error = 0;
    std::unique_ptr<GifFileType, GifDeleter> gif(
        DGifOpenFileName(QFile::encodeName(path).constData(), &error));
    // A file that opens but fails to read whole yields an empty pointer, so one ASSERT covers both
    // failures.
    if (gif && DGifSlurp(gif.get()) != GIF_OK)
        gif.reset();
    return gif;
}

// A picture already reduced to a palette goes to GIF as it is.
TEST(SaveImage, GifGlobalTableIsThePaletteInItsOrder)
{
    QTemporaryDir dir;
    // A palette deliberately out of any sorted order.
    const RgbQuad palette[4] = {{0, 0, 255, 0}, {255, 255, 255, 0}, {0, 0, 0, 0}, {255, 0, 0, 0}};
    QImage picture(4, 1, QImage::Format_RGB32);
    picture.setPixel(0, 0, qRgb(0, 0, 0));
    picture.setPixel(1, 0, qRgb(255, 0, 0));
    picture.setPixel(2, 0, qRgb(0, 0, 255));
    picture.setPixel(3, 0, qRgb(255, 255, 255));
    const QImage reduced = ReduceToPalette(picture, palette, 4, true);
    ASSERT_FALSE(reduced.isNull());
    const QString path = dir.filePath(QStringLiteral("p.gif"));
    ASSERT_TRUE(SaveImage(reduced, path));
    const auto gif = SlurpGif(path);
    ASSERT_TRUE(gif);
    ASSERT_NE(gif->SColorMap, nullptr);
    ASSERT_EQ(gif->SColorMap->ColorCount, 4);
    // The same palette as red, green, blue triples, in the given order.
    const int expected[4][3] = {{255, 0, 0}, {255, 255, 255}, {0, 0, 0}, {0, 0, 255}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(gif->SColorMap->Colors[i].Red, expected[i][0]) << i;
        EXPECT_EQ(gif->SColorMap->Colors[i].Green, expected[i][1]) << i;
        EXPECT_EQ(gif->SColorMap->Colors[i].Blue, expected[i][2]) << i;
    }
    ASSERT_EQ(gif->ImageCount, 1);
    // No local table: the colours live only in the global one.
    EXPECT_EQ(gif->SavedImages[0].ImageDesc.ColorMap, nullptr);
    // Pixels black, red, blue, white are entries 2, 0, 3, 1 of the palette.
    const GifByteType indices[4] = {2, 0, 3, 1};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(gif->SavedImages[0].RasterBits[i], indices[i]) << "pixel " << i;
}

TEST(SaveImage, GifUsesTheQuantizerPaletteWithBlackTail)
{
    QTemporaryDir dir;
    const QImage picture = Picture(40, 30);
    // An independent quantizer run over the same picture as a packed DIB gives the palette the
    // save path is expected to produce.
    const QByteArray dib = MakePackedDib(picture);
    ColorQuantizer quantizer(256, 7);
    ASSERT_TRUE(quantizer.ProcessImage(reinterpret_cast<const std::uint8_t*>(dib.constData()),
                                       std::size_t(dib.size())));
    std::array<RgbQuad, 256> palette{};
    quantizer.SetColorTable(palette.data());

    // ReduceForGif must give an indexed image whose table is that same palette.
    const QImage reduced = ReduceForGif(picture);
    ASSERT_EQ(reduced.format(), QImage::Format_Indexed8);
    const QString path = dir.filePath(QStringLiteral("q.gif"));
    ASSERT_TRUE(SaveImage(picture, path));
    const auto gif = SlurpGif(path);
    ASSERT_TRUE(gif);
    // All 256 entries are checked, including any the picture does not use.
    ASSERT_EQ(gif->SColorMap->ColorCount, 256);
    for (int i = 0; i < 256; ++i) {
        ASSERT_EQ(gif->SColorMap->Colors[i].Red, palette[std::size_t(i)].red) << i;
        ASSERT_EQ(gif->SColorMap->Colors[i].Green, palette[std::size_t(i)].green) << i;
        ASSERT_EQ(gif->SColorMap->Colors[i].Blue, palette[std::size_t(i)].blue) << i;
        ASSERT_EQ(reduced.color(i), qRgb(palette[std::size_t(i)].red, palette[std::size_t(i)].green,
                                         palette[std::size_t(i)].blue))
            << i;
    }
    EXPECT_EQ(gif->SWidth, 40);
    EXPECT_EQ(gif->SHeight, 30);
}

// A true-colour GIF is coded while its rows are still being reduced, on a
// second thread: the file is the one the reduction then the writer give,
// whether the rows end on the coder's wake-up batches or between them.
TEST(SaveImage, GifCodedAlongsideItsReductionIsTheSameFile)
{
    QTemporaryDir dir;
    // Heights around 16 rows, plus a single row and a tall picture, put the last row on and beside
    // a batch boundary.
    for (const int height : {1, 15, 16, 17, 100}) {
        SCOPED_TRACE(height);
        const QImage picture = Picture(53, height);
        const QString together = dir.filePath(QStringLiteral("together.gif"));
        const QString after = dir.filePath(QStringLiteral("after.gif"));
        ASSERT_TRUE(SaveImage(picture, together));
        // The reference is made in two steps: reduce first, then save the already indexed image.
        ASSERT_TRUE(SaveImage(ReduceForGif(picture), after));
        EXPECT_EQ(ReadAll(together), ReadAll(after));
    }
}

// Each extension reaches its writer, and a picture's bytes do not depend on
// how its pixels are held (24-bit rows, 32-bit rows, with or without alpha).
TEST(SaveImage, ExtensionPicksTheTableWriter)
{
    QTemporaryDir dir;
    const QImage picture = Picture(24, 16);
    // Each extension's expected file signature.
    const std::pair<const char*, QByteArray> cases[] = {
        {"a.BMP", "BM"},   {"a.dib", "BM"},      {"a.jpe", "\xFF\xD8"},
        {"a.Gif", "GIF8"}, {"a.png", "\x89PNG"},
    };
    for (const auto& [name, signature] : cases) {
        SCOPED_TRACE(name);
        const QString path = dir.filePath(QString::fromUtf8(name));
        ASSERT_TRUE(SaveImage(picture, path, {}));
        const QByteArray bytes = ReadAll(path);
        EXPECT_TRUE(bytes.startsWith(signature));
        // The same picture held as 24-bit rows and as 32-bit rows with alpha must give the very
        // same bytes.
        for (const QImage::Format held : {QImage::Format_RGB888, QImage::Format_ARGB32}) {
            // The copy keeps the original's extension so the same writer runs.
            const QString again = dir.filePath(QStringLiteral("again.") + FileExtension(path));
            ASSERT_TRUE(SaveImage(picture.convertToFormat(held), again, {}));
            EXPECT_EQ(ReadAll(again), bytes) << held;
        }
    }
    // An unknown extension fails with a fixed reason and creates no file.
    const auto unknown = SaveImage(picture, dir.filePath(QStringLiteral("a.tif")), {});
    EXPECT_FALSE(unknown);
    EXPECT_EQ(unknown.reason, QStringLiteral("Unknown Image Format."));
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("a.tif"))));
}

TEST(SaveImage, FailuresNameThePathOnceWhateverTheWriter)
{
    QTemporaryDir dir;
    // The folder "none" does not exist, so every writer fails to open its file.
    for (const char* name : {"none/x.bmp", "none/x.jpg", "none/x.gif", "none/x.png"}) {
        SCOPED_TRACE(name);
        const QString path = dir.filePath(QString::fromUtf8(name));
        const auto result = SaveImage(Picture(4, 4), path, {});
        EXPECT_FALSE(result);
        // The reason must begin with the path in this form, whichever writer failed.
        EXPECT_TRUE(result.reason.startsWith(QStringLiteral("cannot write '%1': ").arg(path)))
            << qPrintable(result.reason);
    }
}

TEST(SaveImage, FailedSavesLeaveNothingBehind)
{
    QTemporaryDir dir;
    // Folders named like image files make a save to that name fail.
    for (const char* folder : {"busy.png", "busy.gif", "busy.jpg", "busy.bmp"})
        ASSERT_TRUE(QDir(dir.path()).mkdir(QLatin1String(folder)));
    {  // a plain file where a folder should be: nothing can be created below it
        QFile file(dir.filePath(QStringLiteral("not-a-folder")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    // Failures come from a folder with the target's name, a missing parent, a plain file as
    // parent, and an empty picture.
    const std::pair<const char*, QImage> cases[] = {
        {"busy.png", Picture(8, 8)},           {"busy.gif", Picture(8, 8)},
        {"busy.jpg", Picture(8, 8)},           {"busy.bmp", Picture(8, 8)},
        {"none/x.png", Picture(8, 8)},         {"none/x.gif", Picture(8, 8)},
        {"none/x.jpg", Picture(8, 8)},         {"not-a-folder/x.bmp", Picture(8, 8)},
        {"not-a-folder/x.gif", Picture(8, 8)}, {"empty.png", QImage()},
    };
    for (const auto& [name, picture] : cases) {
        SCOPED_TRACE(name);
        const auto result = SaveImage(picture, dir.filePath(QString::fromUtf8(name)));
        EXPECT_FALSE(result);
        EXPECT_FALSE(result.reason.isEmpty());
    }
    // Five entries remain, so no failed save left a target or temporary file.
    EXPECT_EQ(
        QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden).size(),
        5)
        << "only the four folders and the plain file";
}

}  // namespace
