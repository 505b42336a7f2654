// The captured-image windows on the real display: copy, title and status,
// panning, the small size, saving and the JPEG options.
#include "CaptureDisplayFixture.h"
#include "capture/core/CaptureCounters.h"
#include "capture/ui/CaptureImageView.h"
#include "capture/ui/JpegOptionDialog.h"
#include "controls/ui/DialogStatusBar.h"
#include "controls/ui/NumericEdit.h"
#include "platform/DisplayTestSupport.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>

#include <optional>

TEST_F(CaptureDisplay, CopyPutsThePictureOnTheClipboard)
{
    const QImage pattern = TestPattern({120, 80});
    auto* window = new CaptureImageDialog(pattern, nullptr);
    window->show();
    ASSERT_TRUE(WaitUntil([&] { return window->isVisible(); }));
    // The status pane reports the copy. xclip is run through RunServing because this process holds
    // the clipboard and must answer xclip's request while it waits.
    window->OnCopy();
    EXPECT_EQ(window->StatusBar()->PaneText(0), QStringLiteral("Copy to Clipboard Finished."));
    const RunResult png =
        RunServing(QStringLiteral("xclip"), {"-selection", "clipboard", "-t", "image/png", "-o"});
    ASSERT_EQ(png.status, 0) << png.err.constData();
    EXPECT_EQ(Rgb(QImage::fromData(png.out, "PNG")), pattern);
}

TEST_F(CaptureDisplay, ImageWindowTitleStatusPanningAndSmallSize)
{
    const QImage pattern = TestPattern({1000, 800});
    auto* window = new CaptureImageDialog(pattern, nullptr);
    const int number = CaptureCounters().CaptureNumber();
    // The title carries the current capture number, and pane 1 gives width, height and bit depth.
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Snag images %1  ").arg(number));
    EXPECT_EQ(window->StatusBar()->PaneText(1), QStringLiteral("Images : 1000 x 800 x 32"));
    window->show();
    ASSERT_TRUE(WaitUntil([&] { return window->isVisible(); }));
    window->resize(400, 345);
    Serve(200);
    CaptureImageView* view = window->View();
    ASSERT_EQ(view->size(), QSize(400, 300));
    auto mouse = [&](QEvent::Type type, QPoint at) {
        QMouseEvent event(type, at, view->mapToGlobal(at), Qt::LeftButton,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(view, &event);
    };
    // Pressing and then moving by (-200, -200) drags the picture with the pointer from its home at
    // (3, 3).
    mouse(QEvent::MouseButtonPress, {300, 250});
    mouse(QEvent::MouseMove, {100, 50});
    EXPECT_EQ(view->PicturePos(), QPoint(3 - 200, 3 - 200));
    // A move far past the corner clamps the scroll to the picture size minus the visible 394x294,
    // which is the 400x300 view less a 3-pixel margin on each side.
    mouse(QEvent::MouseMove, {-2000, -2000});
    EXPECT_EQ(view->Scroll(), QPoint(1000 - 394, 800 - 294))
        << "stops at the right and bottom edges";
    mouse(QEvent::MouseButtonRelease, {-2000, -2000});
    window->move(60, 60);
    Serve(300);
    Shot("capture-image-window.png");
    window->resize(1100, 900);
    Serve(100);
    EXPECT_EQ(view->PicturePos(), QPoint(3, 3))
        << "snaps home when the window outgrows the picture";

    window->OnSmallWindow();
    // The window manager may keep a frame a little wider, for its title buttons.
    EXPECT_TRUE(WaitUntil([&] {
        const QSize outer = window->frameGeometry().size();
        return outer.height() == 230 && outer.width() >= 233 && outer.width() <= 240;
    })) << window->frameGeometry().width()
        << "x" << window->frameGeometry().height();
}

TEST_F(CaptureDisplay, SaveWritesReportsFailuresAndKeepsTheWorkingFolder)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    auto* window = new CaptureImageDialog(TestPattern({64, 48}), nullptr);
    window->show();
    int jpegAsked = 0;
    std::optional<SaveOptions> jpegAnswer;
    // An empty answer from the chooser stands for a cancelled JPEG dialog: the save fails and
    // nothing is written.
    window->SetJpegChooser([&] {
        ++jpegAsked;
        return jpegAnswer;
    });

    const QString png = dir.filePath(QStringLiteral("a.png"));
    EXPECT_TRUE(window->SaveToFile(png));
    EXPECT_EQ(Rgb(QImage(png)), TestPattern({64, 48}));
    EXPECT_EQ(window->StatusBar()->PaneText(0), png);

    EXPECT_FALSE(window->SaveToFile(dir.filePath(QStringLiteral("a.jpg"))));
    EXPECT_EQ(jpegAsked, 1);
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("a.jpg"))))
        << "cancelled: nothing written";
    // Options {0, true} ask for progressive coding, which the file shows through the 0xFFC2 marker
    // that begins a progressive frame. The upper-case ".JPG" must still count as JPEG.
    jpegAnswer = SaveOptions{0, true};
    EXPECT_TRUE(window->SaveToFile(dir.filePath(QStringLiteral("b.JPG"))));
    QFile jpeg(dir.filePath(QStringLiteral("b.JPG")));
    ASSERT_TRUE(jpeg.open(QIODevice::ReadOnly));
    EXPECT_TRUE(jpeg.readAll().contains(QByteArray("\xFF\xC2", 2))) << "progressive";
    EXPECT_TRUE(messages.isEmpty());

    // An unknown extension fails with a message and puts "Fail to save." in the status pane
    // instead of the previous path.
    EXPECT_FALSE(window->SaveToFile(dir.filePath(QStringLiteral("a.tif"))));
    EXPECT_EQ(messages.value(0), QStringLiteral("Error for Image|Unknown Image Format."));
    EXPECT_EQ(window->StatusBar()->PaneText(0), QStringLiteral("Fail to save."))
        << "not the last good path";
    EXPECT_TRUE(window->SaveToFile(png));
    // A path under the existing file a.png cannot be created, and the message adds the system's
    // reason after a line break.
    const QString blocked = dir.filePath(QStringLiteral("a.png/x.bmp"));
    EXPECT_FALSE(window->SaveToFile(blocked));
    EXPECT_EQ(window->StatusBar()->PaneText(0), QStringLiteral("Fail to save."))
        << "not the last good path";
    ASSERT_EQ(messages.size(), 2);
    EXPECT_TRUE(messages[1].startsWith(QStringLiteral("Fail to save.|Fail to save.\n")))
        << qPrintable(messages[1]);
    EXPECT_GT(messages[1].size(), QStringLiteral("Fail to save.|Fail to save.\n").size())
        << "with the reason";

    const QString working = QDir::currentPath();
    // The chooser changes the working folder, as a file dialog may; OnSave must leave it as it was
    // before.
    window->SetSavePathChooser([&] {
        QDir::setCurrent(dir.path());
        return dir.filePath(QStringLiteral("c.bmp"));
    });
    window->OnSave();
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("c.bmp"))));
    EXPECT_EQ(QDir::currentPath(), working);
}

TEST_F(CaptureDisplay, JpegOptionsStartAtBaselineAndFullQuality)
{
    JpegOptionDialog options;
    EXPECT_EQ(options.windowTitle(), QStringLiteral("Jpeg Option"));
    EXPECT_EQ(options.Coding(), 0);
    EXPECT_EQ(options.Quality(), 100);
    EXPECT_EQ(options.QualityEdit()->Maximum(), 100);
    EXPECT_EQ(options.QualityEdit()->Minimum(), 0);
    options.move(500, 400);
    options.show();
    ASSERT_TRUE(WaitUntil([&] { return options.isVisible(); }));
    Serve(300);
    if (!qEnvironmentVariable("HUELET_SHOT_DIR").isEmpty())
        options.grab().save(qEnvironmentVariable("HUELET_SHOT_DIR") +
                            QStringLiteral("/capture-jpeg-options.png"));
}

TEST_F(CaptureDisplay, SaveAsShowsTheFilterNamesAlone)
{
    auto* window = new CaptureImageDialog(TestPattern({64, 48}), nullptr);
    window->show();
    QStringList shown;
    // The zero-time timer fires inside OnSave's modal loop. It waits for the file dialog, reads
    // the type names from its fileTypeCombo box and rejects the dialog so that OnSave returns.
    QTimer::singleShot(0, [&] {
        WaitUntil([] {
            return qobject_cast<QFileDialog*>(QApplication::activeModalWidget()) != nullptr;
        });
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        if (const auto* types = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo")))
            for (int i = 0; i < types->count(); ++i)
                shown << types->itemText(i);
        dialog->reject();
    });
    window->OnSave();
    EXPECT_EQ(shown.join(QLatin1Char('|')).toStdString(),
              "Bmp File(*.bmp;*.dib)|Jpg File(*.jpg;*.jpeg;*.jpe)|Gif File(*.gif)|Png File(*.png)");
}

// A full-screen picture opens in a window that lies inside the work area,
// its status bar on the screen; the next one still cascades.
TEST_F(CaptureDisplay, ImageWindowsStayInsideTheWorkArea)
{
    // Each window must get a frame from the window manager, seen as a frame size unlike the widget
    // size, and that frame must lie within the available geometry. Its status bar, mapped to the
    // screen, must lie there too.
    const QRect work = QGuiApplication::primaryScreen()->availableGeometry();
    const QImage full = TestPattern(QGuiApplication::primaryScreen()->size());
    CaptureImageDialog* windows[2] = {};
    for (auto*& window : windows) {
        window = new CaptureImageDialog(full, nullptr);
        window->show();
    }
    for (auto* window : windows) {
        const auto inside = [&] {
            const QRect frame = window->frameGeometry();
            return frame.size() != window->size() && work.contains(frame);
        };
        EXPECT_TRUE(WaitUntil(inside))
            << "frame " << window->frameGeometry().x() << "," << window->frameGeometry().y() << " "
            << window->frameGeometry().width() << "x" << window->frameGeometry().height();
        EXPECT_TRUE(work.contains(
            window->StatusBar()->geometry().translated(window->geometry().topLeft())));
    }
    // The second window cascades 16 pixels right and down from the first, which sits at the work
    // area's corner plus CascadeOffset.
    EXPECT_EQ(windows[1]->frameGeometry().topLeft() - windows[0]->frameGeometry().topLeft(),
              QPoint(16, 16));
    const int offset = windows[0]->CascadeOffset();
    EXPECT_EQ(windows[0]->frameGeometry().topLeft(), work.topLeft() + QPoint(offset, offset));
}
