/*
 * Checks how ResourcePicture loads, sizes, frees and draws picture 196, and how AboutDialog uses
 * it and places itself. A broken resource is made by writing something into a fresh folder under a
 * temporary directory and then pointing the resource root there. TearDown clears the root again,
 * so later tests read the real artwork. Message boxes are caught by BoxesShownBy, which records
 * and accepts each one, so a load that shows an error box does not block the test.
 */
#include "app/AboutDialog.h"
#include "app/Picture.h"
#include "res/Artwork.h"
#include "res/ArtworkTable.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QPainter>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

// One message box as it was seen: the title, text and icon that the tests compare.
struct Box {
    QString caption;
    QString text;
    QMessageBox::Icon icon;
};

// Runs `action` and answers every message box it shows, in order.
std::vector<Box> BoxesShownBy(const std::function<void()>& action)
{
    std::vector<Box> boxes;
    // While `action` waits in a box's own event loop, the timer's timeouts are delivered there,
    // and accept() ends that loop so `action` can go on.
    QTimer answer;
    answer.setInterval(5);
    QObject::connect(&answer, &QTimer::timeout, [&boxes] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* box = qobject_cast<QMessageBox*>(widget);
            // A box that was accepted but still exists is no longer visible, so it is not recorded
            // a second time.
            if (box && box->isVisible()) {
                boxes.push_back({box->windowTitle(), box->text(), box->icon()});
                box->accept();
            }
        }
    });
    answer.start();
    // The timer dies with `answer` on return, so a box shown after `action` returns is never seen.
    action();
    return boxes;
}

class PictureTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    // An empty root sends the loader back to the real artwork for the next test.
    void TearDown() override { ResourcePicture::SetResourceRoot({}); }
    // A resource folder whose picture 196 is what `make` leaves there.
    // Each call takes a folder of its own.
    void BreakResource(const std::function<void(const QString&)>& make)
    {
        // The entry gives the file name for picture 196 relative to the root, so the broken file
        // sits exactly where the loader will look.
        const ArtworkEntry* entry = FindArtwork(196, ArtKind::Picture);
        ASSERT_NE(entry, nullptr);
        // The folders are named 1, 2, 3 and so on, so each case in a loop starts empty; for
        // example, the "a folder" case never sees what "missing" left.
        const QString root = dir.filePath(QString::number(++folders));
        const QString path = root + QLatin1Char('/') + QLatin1String(entry->file);
        // Only the parent folders are made, so a `make` that does nothing leaves no file at
        // `path`.
        QDir().mkpath(QFileInfo(path).path());
        make(path);
        ResourcePicture::SetResourceRoot(root);
    }
    static QByteArray RealPicture()
    {
        // Returns empty bytes if the file cannot be read; the guard in
        // EachBrokenResourceShowsItsErrorBox catches that.
        QFile file(ArtworkResourcePath(196, ArtKind::Picture));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    QTemporaryDir dir;
    int folders = 0;
};

void WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // A failed ASSERT here only returns from this helper; the calling test carries on.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

TEST_F(PictureTest, LoadsTheAboutPictureAtItsSize)
{
    ResourcePicture picture;
    EXPECT_EQ(picture.Width(), 0);
    const auto boxes = BoxesShownBy([&] { EXPECT_TRUE(picture.Load(196, "jpg")); });
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(picture.Width(), 330);
    EXPECT_EQ(picture.Height(), 230);
    // Size is the byte count of the resource file, not width times height.
    EXPECT_EQ(picture.Size(), static_cast<quint32>(RealPicture().size()));
    picture.Free();
    EXPECT_EQ(picture.Width(), 0);
    EXPECT_EQ(picture.Height(), 0);
    EXPECT_EQ(picture.Size(), 0u);
    EXPECT_FALSE(picture.HasPicture());
}

// At 2x and 3x the picture drawn at that scale is loaded: its size in
// logical pixels stays, every device pixel comes from the drawing.
TEST_F(PictureTest, LoadsThePictureDrawnForTheScreensScale)
{
    // At ratio 1.5 the 2x drawing is expected, so a fractional ratio takes the next whole scale
    // up.
    const struct Case {
        double ratio;
        int scale;
    } cases[] = {{1, 1}, {1.5, 2}, {2, 2}, {3, 3}};
    for (const Case& c : cases) {
        ResourcePicture picture;
        EXPECT_TRUE(picture.Load(196, "jpg", c.ratio)) << c.ratio;
        EXPECT_EQ(picture.Width(), 330) << c.ratio;
        EXPECT_EQ(picture.Height(), 230) << c.ratio;
        // At scale 2 the canvas is 660 x 460 device pixels, and drawing 330 x 230 logical pixels
        // covers all of them.
        QImage drawn(330 * c.scale, 230 * c.scale, QImage::Format_RGB32);
        drawn.setDevicePixelRatio(c.scale);
        drawn.fill(Qt::black);
        QPainter painter(&drawn);
        EXPECT_TRUE(picture.Draw(&painter, 0, 0, 330, 230));
        painter.end();
        drawn.setDevicePixelRatio(1);
        const QImage variant(QStringLiteral(":/huelet/") +
                             ArtworkVariantFile("pictures/196-about.jpg", c.scale));
        ASSERT_FALSE(variant.isNull()) << c.scale;
        // The variant is converted to the canvas's format before the pixels are compared.
        EXPECT_EQ(drawn, variant.convertToFormat(QImage::Format_RGB32)) << c.ratio;
    }
}

TEST_F(PictureTest, EachBrokenResourceShowsItsErrorBox)
{
    const QByteArray real = RealPicture();
    // The check over 1000 bytes shows the read worked, and that the 20-byte prefix in the last
    // case is a real truncation.
    ASSERT_GT(real.size(), 1000);
    struct Case {
        const char* name;
        std::function<void(const QString&)> make;
        const char* text;  // nullptr: no box
    };
    // The cases go missing, folder, empty, oversized, not a picture, truncated, each reaching a
    // later step of the load; each expected text ends in a tab. The truncated JPEG fails with no
    // box.
    const Case cases[] = {
        {"missing", [](const QString&) {}, "FindResource() Failed\t"},
        {"a folder", [](const QString& p) { QDir().mkpath(p); }, "LoadResource() Failed\t"},
        {"empty", [](const QString& p) { WriteFile(p, {}); }, "LockResource() Failed\t"},
        {"larger than memory allows",
         [](const QString& p) {
             QFile f(p);
             ASSERT_TRUE(f.open(QIODevice::WriteOnly));
             // The file is exactly one byte over the limit.
             ASSERT_TRUE(
                 f.resize(ResourcePicture::kMaxResourceBytes + 1));  // sparse: costs no disk
         },
         "Can not allocate enough memory\t"},
        {"no picture at all", [](const QString& p) { WriteFile(p, "plain text, no picture\n"); },
         "IPicture interface is not supported\t"},
        {"a picture that does not decode", [&](const QString& p) { WriteFile(p, real.left(20)); },
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BreakResource(c.make);
        ResourcePicture picture;
        // Starting at true means the later EXPECT_FALSE proves that Load ran and returned false.
        bool loaded = true;
        const auto boxes = BoxesShownBy([&] { loaded = picture.Load(196, "jpg"); });
        EXPECT_FALSE(loaded);
        EXPECT_FALSE(picture.HasPicture());
        EXPECT_EQ(picture.Width(), 0);
        EXPECT_EQ(picture.Height(), 0);
        if (!c.text) {
            EXPECT_TRUE(boxes.empty());
            continue;
        }
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].caption, QStringLiteral("CPicture Error"));
        EXPECT_EQ(boxes[0].text, QString::fromLatin1(c.text));
        EXPECT_EQ(boxes[0].icon, QMessageBox::Critical);
    }
}

TEST_F(PictureTest, UnknownIdOrTypeIsNotFound)
{
    // An unknown id (197) and an unknown type (bmp) both fail at the first step.
    for (const auto& [id, type] : {std::pair{197u, "jpg"}, std::pair{196u, "bmp"}}) {
        ResourcePicture picture;
        const auto boxes = BoxesShownBy([&] { EXPECT_FALSE(picture.Load(id, type)); });
        ASSERT_EQ(boxes.size(), 1u) << id << type;
        EXPECT_EQ(boxes[0].text, QStringLiteral("FindResource() Failed\t"));
    }
    // Only the low 16 bits of the id count.
    ResourcePicture picture;
    // 0x10000 + 196 is 65732, whose low 16 bits are 196.
    EXPECT_TRUE(picture.Load(0x10000u + 196, "jpg"));
}

TEST_F(PictureTest, DrawsStretchedAndRefusesWhatItCannot)
{
    ResourcePicture picture;
    QImage canvas(100, 60, QImage::Format_RGB32);
    canvas.fill(Qt::black);
    QPainter painter(&canvas);
    EXPECT_FALSE(picture.Draw(&painter, 0, 0, 100, 60)) << "no picture";
    ASSERT_TRUE(picture.Load(196, "jpg"));
    EXPECT_FALSE(picture.Draw(nullptr, 0, 0, 100, 60)) << "no device";
    // The 330 x 230 picture is stretched into 80 x 40 at (10,10), so (50,30) lies inside it and
    // (5,5) does not.
    EXPECT_TRUE(picture.Draw(&painter, 10, 10, 80, 40));
    const auto boxes = BoxesShownBy([&] {
        // A width one past kMaxDrawExtent is refused with the memory box.
        EXPECT_FALSE(picture.Draw(&painter, 0, 0, ResourcePicture::kMaxDrawExtent + 1, 10));
    });
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, QStringLiteral("Can not allocate enough memory\t"));
    painter.end();
    EXPECT_EQ(canvas.pixel(5, 5), qRgb(0, 0, 0)) << "outside the rectangle untouched";
    EXPECT_NE(canvas.pixel(50, 30), qRgb(0, 0, 0));
}

TEST_F(PictureTest, AboutBoxWithABrokenPictureStaysEmptyAfterItsBox)
{
    // Nothing is written, so the dialog's constructor meets a missing file and shows the
    // FindResource box.
    BreakResource([](const QString&) {});
    std::unique_ptr<AboutDialog> about;
    const auto boxes = BoxesShownBy([&] { about = std::make_unique<AboutDialog>(); });
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, QStringLiteral("FindResource() Failed\t"));
    EXPECT_FALSE(about->Picture().HasPicture());
    EXPECT_EQ(about->size(), QSize(332, 232));
    const QImage shot = about->grab().toImage();
    // The middle of the dialog shows the window colour, so no picture was painted there.
    EXPECT_EQ(shot.pixel(160, 110), about->palette().color(QPalette::Window).rgb());
}

TEST(AboutDialog, StandsWhereTheTemplateWasCentred)
{
    // The 285 x 251 template plus its border, centred, then grown to 332 x 232.
    EXPECT_EQ(AboutDialog::PlaceIn(QRect(0, 0, 1280, 1000)), QRect(496, 373, 332, 232));
    // (1280-288)/2 = 496 and (1000-254)/2 = 373, so the bordered template is 288 x 254. Here 100 +
    // (800-288)/2 = 356 and 50 + (600-254)/2 = 223; the top-left stays and only the size becomes
    // 332 x 232.
    EXPECT_EQ(AboutDialog::PlaceIn(QRect(100, 50, 800, 600)), QRect(356, 223, 332, 232));
}

}  // namespace
