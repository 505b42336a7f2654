/*
 * Checks how captured pictures are written to disk: the extension table that picks a writer
 * regardless of case, JPEG baseline and progressive coding, lossless PNG, GIF colour tables and
 * indices, SaveImage's choice of writer by extension with its failure texts, and that failed saves
 * leave no files. Pictures come from a gradient helper. Results are checked on the written bytes,
 * by decoding with QImage, or by reading GIFs back through giflib.
 */
#include "capture/core/ColorQuantizer.h"
#include "capture/core/ImageFile.h"
#include "capture/core/ImageFormat.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gif_lib.h>
#include <gtest/gtest.h>

#include <array>
#include <memory>

namespace {

// Each pixel gets its own mix: red rises across, green rises down, and blue is (x * y) % 256. For
// example, at x 32 of width 64 the red is 127.
QImage Picture(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb((x * 255) / width, (y * 255) / height, (x * y) % 256));
    return image;
}

QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The start-of-frame markers present in a JPEG: C0 baseline, C2 progressive.
bool HasMarker(const QByteArray& jpeg, unsigned char marker)
{
    // Searches the whole file for 0xFF followed by the marker byte, so a match is not tied to a
    // segment boundary.
    return jpeg.contains(QByteArray("\xFF", 1) + char(marker));
}

TEST(ImageFormatTable, ExtensionsPickTheWriterWithoutRegardToCase)
{
    const std::pair<const char*, int> cases[] = {
        {"a.bmp", kFormatCodeNone}, {"a.DIB", kFormatCodeNone},  {"shot.JPG", kFormatCodeJpeg},
        {"x.jpeg", kFormatCodeJpeg}, {"x.Jpe", kFormatCodeJpeg}, {"x.gif", kFormatCodeGif},
        {"x.PnG", kFormatCodePng},   {"dir.png/x.tif", -1},       {"x.tif", -1},
        {"noext", -1},               {"dir.gif/noext", -1},       {"x.", -1},
        {"x.bmp.txt", -1},           {"x.png ", -1},
    };
    // A null entry is expected where the code is below zero. The extension comes from the last
    // path component only, so a folder named dir.png does not count. Empty, trailing-space and
    // double extensions such as x.bmp.txt find nothing, while bmp and dib find an entry whose code
    // is kFormatCodeNone.
    for (const auto& [path, code] : cases) {
        SCOPED_TRACE(path);
        const ImageFormatEntry* entry = FindImageFormat(FileExtension(QString::fromUtf8(path)));
        if (code < 0) {
            EXPECT_EQ(entry, nullptr);
        } else {
            ASSERT_NE(entry, nullptr);
            EXPECT_EQ(entry->code, code);
        }
    }
    EXPECT_EQ(FindImageFormat(QStringLiteral("dib"))->format, ImageFormat::Bmp);
}

TEST(ImageFile, JpegBaselineAndProgressiveCoding)
{
    QTemporaryDir dir;
    const std::pair<unsigned, unsigned char> cases[] = {{kJpegBaseline, 0xC0}, {kJpegProgressive, 0xC2}};
    // Both coding options run at quality 0 and 100. Each file must carry its own start-of-frame
    // marker and not the other, and must decode at 64 x 48.
    for (const auto& [option, marker] : cases) {
        for (int quality : {0, 100}) {
            SCOPED_TRACE(testing::Message() << "option " << option << " quality " << quality);
            ImageFile file(Picture(64, 48));
            file.SetCodecOption(option, kFormatCodeJpeg);
            file.SetJpegQuality(static_cast<std::uint8_t>(quality));
            const QString path = dir.filePath(QStringLiteral("p.jpg"));
            ASSERT_TRUE(file.Save(path, kFormatCodeJpeg));
            const QByteArray jpeg = ReadAll(path);
            EXPECT_TRUE(jpeg.startsWith("\xFF\xD8"));
            EXPECT_TRUE(HasMarker(jpeg, marker));
            EXPECT_FALSE(HasMarker(jpeg, marker == 0xC0 ? 0xC2 : 0xC0));
            EXPECT_EQ(QImage(path).size(), QSize(64, 48));
        }
    }
}

TEST(ImageFile, PngKeepsEveryPixel)
{
    QTemporaryDir dir;
    const QImage picture = Picture(17, 5);
    ImageFile file(picture);
    const QString path = dir.filePath(QStringLiteral("p.png"));
    ASSERT_TRUE(file.Save(path, kFormatCodePng));
    // The decoded image is brought to the picture's RGB32 format so that equality compares pixel
    // values.
    EXPECT_EQ(QImage(path).convertToFormat(QImage::Format_RGB32), picture);
}

struct GifDeleter {
    // unique_ptr calls this only for a non-null pointer; passing null as the error out-parameter
    // discards the close status.
    void operator()(GifFileType* gif) const { DGifCloseFile(gif, nullptr); }
};

std::unique_ptr<GifFileType, GifDeleter> SlurpGif(const QString& path)
{
    int error = 0;
    std::unique_ptr<GifFileType, GifDeleter> gif(DGifOpenFileName(QFile::encodeName(path).constData(), &error));
    // Open and read failures both give a null pointer. A failed DGifSlurp resets the pointer,
    // which closes the file through GifDeleter, so a caller needs only one ASSERT_TRUE.
    if (gif && DGifSlurp(gif.get()) != GIF_OK)
        gif.reset();
    return gif;
}

TEST(ImageFile, GifGlobalTableIsThePaletteInItsOrder)
{
    QTemporaryDir dir;
    // A palette deliberately out of any sorted order.
    const RgbQuad palette[4] = {{0, 0, 255, 0}, {255, 255, 255, 0}, {0, 0, 0, 0}, {255, 0, 0, 0}};
    QImage picture(4, 1, QImage::Format_RGB32);
    picture.setPixel(0, 0, qRgb(0, 0, 0));
    picture.setPixel(1, 0, qRgb(255, 0, 0));
    picture.setPixel(2, 0, qRgb(0, 0, 255));
    picture.setPixel(3, 0, qRgb(255, 255, 255));
    ImageFile file(picture);
    ASSERT_TRUE(file.DecreaseBpp(8, true, palette, 4));
    const QString path = dir.filePath(QStringLiteral("p.gif"));
    ASSERT_TRUE(file.Save(path, kFormatCodeGif));
    const auto gif = SlurpGif(path);
    ASSERT_TRUE(gif);
    ASSERT_NE(gif->SColorMap, nullptr);
    // The global table holds exactly the four given entries in the given order, with no padding to
    // a larger size.
    ASSERT_EQ(gif->SColorMap->ColorCount, 4);
    // RgbQuad's brace order is blue, green, red and a fourth byte, so {0, 0, 255, 0} at slot 0
    // comes out here as red.
    const int expected[4][3] = {{255, 0, 0}, {255, 255, 255}, {0, 0, 0}, {0, 0, 255}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(gif->SColorMap->Colors[i].Red, expected[i][0]) << i;
        EXPECT_EQ(gif->SColorMap->Colors[i].Green, expected[i][1]) << i;
        EXPECT_EQ(gif->SColorMap->Colors[i].Blue, expected[i][2]) << i;
    }
    ASSERT_EQ(gif->ImageCount, 1);
    EXPECT_EQ(gif->SavedImages[0].ImageDesc.ColorMap, nullptr);
    // Each pixel's index is its colour's slot in the given palette: black is slot 2, red slot 0,
    // blue slot 3 and white slot 1.
    const GifByteType indices[4] = {2, 0, 3, 1};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(gif->SavedImages[0].RasterBits[i], indices[i]) << "pixel " << i;
}

TEST(ImageFile, GifSaveUsesTheQuantizerPaletteWithBlackTail)
{
    QTemporaryDir dir;
    const QImage picture = Picture(40, 30);
    ImageFile file(picture);
    const QByteArray dib = file.GetDIB();
    // The expected palette is computed apart from ReduceForGif, by running CColorQuantizer(256, 7)
    // over the picture's DIB. palette{} starts all zero, so any entries SetColorTable leaves alone
    // stay black.
    CColorQuantizer quantizer(256, 7);
    ASSERT_TRUE(quantizer.ProcessImage(reinterpret_cast<const std::uint8_t*>(dib.constData()), std::size_t(dib.size())));
    std::array<RgbQuad, 256> palette{};
    quantizer.SetColorTable(palette.data());

    ASSERT_TRUE(ReduceForGif(file));
    const QString path = dir.filePath(QStringLiteral("q.gif"));
    ASSERT_TRUE(file.Save(path, kFormatCodeGif));
    const auto gif = SlurpGif(path);
    ASSERT_TRUE(gif);
    ASSERT_EQ(gif->SColorMap->ColorCount, 256);
    for (int i = 0; i < 256; ++i) {
        ASSERT_EQ(gif->SColorMap->Colors[i].Red, palette[std::size_t(i)].red) << i;
        ASSERT_EQ(gif->SColorMap->Colors[i].Green, palette[std::size_t(i)].green) << i;
        ASSERT_EQ(gif->SColorMap->Colors[i].Blue, palette[std::size_t(i)].blue) << i;
    }
    EXPECT_EQ(gif->SWidth, 40);
    EXPECT_EQ(gif->SHeight, 30);
}

// The command line and the Save button share SaveImage: each extension
// reaches its writer, and the bytes are those ImageFile writes for the code.
TEST(SaveImage, ExtensionPicksTheTableWriter)
{
    QTemporaryDir dir;
    const QImage picture = Picture(24, 16);
    const std::pair<const char*, QByteArray> cases[] = {
        {"a.BMP", "BM"}, {"a.dib", "BM"}, {"a.jpe", "\xFF\xD8"}, {"a.Gif", "GIF8"}, {"a.png", "\x89PNG"},
    };
    for (const auto& [name, signature] : cases) {
        SCOPED_TRACE(name);
        const QString path = dir.filePath(QString::fromUtf8(name));
        // Mixed-case extensions must each reach the writer whose signature starts the file.
        ASSERT_TRUE(SaveImage(picture, path, {}));
        const QByteArray bytes = ReadAll(path);
        EXPECT_TRUE(bytes.startsWith(signature));
        const ImageFormatEntry* entry = FindImageFormat(FileExtension(path));
        // BMP's code is kFormatCodeNone, which ImageFile::Save refuses (checked below). So only
        // the coded formats are compared byte for byte with a direct Save.
        if (entry->code == kFormatCodeNone)
            continue;
        ImageFile file(picture);
        const QString again = dir.filePath(QStringLiteral("again.") + FileExtension(path));
        ASSERT_TRUE(file.Save(again, entry->code));
        EXPECT_EQ(ReadAll(again), bytes);
    }
    // An unknown extension fails with a reason and must not create the file.
    const WriteResult unknown = SaveImage(picture, dir.filePath(QStringLiteral("a.tif")), {});
    EXPECT_FALSE(unknown);
    EXPECT_EQ(unknown.reason, QStringLiteral("Unknown Image Format."));
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("a.tif"))));
    EXPECT_EQ(ImageFile(picture).Save(dir.filePath(QStringLiteral("b.bmp")), kFormatCodeNone).reason,
              QStringLiteral("Unknown Image Format."));
}

TEST(SaveImage, FailuresNameThePathOnceWhateverTheWriter)
{
    QTemporaryDir dir;
    for (const char* name : {"none/x.bmp", "none/x.jpg", "none/x.gif", "none/x.png"}) {
        SCOPED_TRACE(name);
        const QString path = dir.filePath(QString::fromUtf8(name));
        const WriteResult result = SaveImage(Picture(4, 4), path, {});
        EXPECT_FALSE(result);
        // Each writer's failure reason begins with the same prefix naming the quoted path, here
        // one inside a missing folder.
        EXPECT_TRUE(result.reason.startsWith(QStringLiteral("cannot write '%1': ").arg(path))) << qPrintable(result.reason);
    }
}

TEST(ImageFile, FailedSavesLeaveNothingBehind)
{
    QTemporaryDir dir;
    // A folder with the target's name makes that path unwritable even though its parent exists;
    // the last three cases lack the parent folder instead.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("busy.png")));
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("busy.gif")));
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("busy.jpg")));
    const std::pair<const char*, int> cases[] = {
        {"busy.png", kFormatCodePng},          {"busy.gif", kFormatCodeGif},
        {"busy.jpg", kFormatCodeJpeg},         {"none/x.png", kFormatCodePng},
        {"none/x.gif", kFormatCodeGif},        {"none/x.jpg", kFormatCodeJpeg},
    };
    for (const auto& [name, code] : cases) {
        SCOPED_TRACE(name);
        ImageFile file(Picture(8, 8));
        const WriteResult result = file.Save(dir.filePath(QString::fromUtf8(name)), code);
        EXPECT_FALSE(result);
        EXPECT_FALSE(result.reason.isEmpty());
    }
    // None of the six failed saves may leave a file of any name beside the folders.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).size(), 3)
        << "only the three folders";
}

}  // namespace
