/*
 * Tests the font viewer panel, its font list, the big viewer window and the add-font progress
 * dialog inside a live Qt application, with the panel built as the main window builds it and every
 * signal it sends recorded. A replacement for close lets one test rename a pipe over a font file
 * at the moment that file's first descriptor closes, so anything that opens the name again waits
 * on the pipe. The scan tests walk a FontTree temporary folder, and the shared stop flag is
 * cleared by PanelUnderTest's destructor. Many tests read font files from fixed system folders,
 * and their ASSERTs fail where those files are absent.
 */
#include "FontTree.h"

#include "fonts/core/BitmapFontFace.h"
#include "fonts/core/FontScan.h"
#include "fonts/ui/AddFontProgressDialog.h"
#include "fonts/ui/BigViewerDialog.h"
#include "fonts/ui/FontListBox.h"
#include "fonts/ui/FontViewPanel.h"
#include "fonts/ui/PreviewEdit.h"
#include "controls/ui/ImageButton.h"
#include "controls/ui/NumericEdit.h"
#include "app/MainDialog.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QColorDialog>
#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>
#include <QLabel>
#include <QPainter>
#include <QAbstractItemView>
#include <QScrollBar>
#include <QTextDocument>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

// Armed by a test: the first close of a descriptor on the file (device,
// inode) renames `from` over `to` before it returns.
struct SwapOnClose {
    // Set by a test and cleared by the first matching close, because close uses exchange(false),
    // so only one close ever triggers the rename.
    std::atomic<bool> armed{false};
    // Records whether the rename succeeded. The watchdog thread polls it, so it is atomic.
    std::atomic<bool> swapped{false};
    // The device and inode identify the font file itself rather than its name, so descriptors on
    // other files never match.
    dev_t device = 0;
    ino_t inode = 0;
    // Borrowed C strings, not copies. They must stay valid for as long as armed can be true.
    const char* from = nullptr;
    const char* to = nullptr;
};
// Global because close is a free function with no other way to reach test state.
SwapOnClose g_swapOnClose;

}  // namespace

// Every close in this program goes through here, into the system call.
extern "C" int close(int fd)
{
    // The stat has to happen before the descriptor is closed. Afterwards fstat would fail on the
    // stale number.
    struct stat info {};
    // The checks run from cheapest to costliest, and the exchange comes last, so only a matching
    // close disarms the hook.
    const bool swap = g_swapOnClose.armed && ::fstat(fd, &info) == 0 &&
                      info.st_dev == g_swapOnClose.device && info.st_ino == g_swapOnClose.inode &&
                      g_swapOnClose.armed.exchange(false);
    // Calls the system call directly: calling ::close here would come back into this function and
    // recurse for ever.
    const int result = static_cast<int>(::syscall(SYS_close, fd));
    // The rename comes after the close, so the reader's descriptor is already gone when the name
    // starts to point at the pipe.
    if (swap)
        g_swapOnClose.swapped = ::rename(g_swapOnClose.from, g_swapOnClose.to) == 0;
    return result;
}

namespace {

// A panel as the main window makes it, with what it tells the main window
// recorded.
struct PanelUnderTest {
    // Built with no parent, so this struct owns it.
    std::unique_ptr<FontViewPanel> panel;
    // Each fontNameText string, in the order it was sent.
    std::vector<QString> names;
    // Each fontStyleIndicator pair in order. In these tests, index 0 follows bold, 1 italic and 2
    // underline.
    std::vector<std::pair<int, bool>> indicators;
    std::vector<bool> infoLine;

    PanelUnderTest() : panel(std::make_unique<FontViewPanel>(nullptr))
    {
        // The connections are made before SetUpControls, so signals sent during setup are recorded
        // too. StartState expects exactly one name from it.
        QObject::connect(panel.get(), &FontViewPanel::fontNameText,
                         [this](const QString& t) { names.push_back(t); });
        QObject::connect(panel.get(), &FontViewPanel::fontStyleIndicator,
                         [this](int i, bool on) { indicators.emplace_back(i, on); });
        QObject::connect(panel.get(), &FontViewPanel::fontInfoLineShown,
                         [this](bool s) { infoLine.push_back(s); });
        panel->SetUpControls();
    }
    // g_bStopFontScan is shared by all tests. A stop clicked in one test would otherwise leave
    // later scans stopped.
    ~PanelUnderTest() { g_bStopFontScan = 0; }
};

// Answers the next modal colour dialog with `color` (OK) once it is up.
void AnswerColorDialog(QColor color)
{
    // The singleShot runs only once an event loop turns. That happens inside the modal dialog's
    // own loop, after the caller's OnCommand has opened it.
    QTimer::singleShot(0, [color] {
        auto* dialog = qobject_cast<QColorDialog*>(QApplication::activeModalWidget());
        // If no colour dialog is up yet, this re-queues itself and keeps polling on each pass of
        // the loop.
        if (!dialog) {
            AnswerColorDialog(color);
            return;
        }
        dialog->setCurrentColor(color);
        // Accepting counts as OK, so the panel takes the colour just set.
        dialog->accept();
    });
}

// Counts pixels whose colour differs from the background. Alpha is forced to opaque on both sides,
// so a pixel of 0x00FFFFFF counts as the same as a background of 0xFFFFFFFF.
int InkedPixels(const QImage& image, QRgb background)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += (image.pixel(x, y) | 0xFF000000u) != (background | 0xFF000000u);
    return n;
}

}  // namespace

TEST(FontViewPanel, StartState)
{
    // "Tahoma" is not installed on a bare system: the desktop's UI family stands in.
    PanelUnderTest t;
    FontViewPanel& p = *t.panel;
    // EntryIndex is negative for a family that is not listed.
    const bool hasTahoma = p.FontList()->EntryIndex("Tahoma") >= 0;
    const QString expected =
        hasTahoma ? QStringLiteral("Tahoma") : QFontInfo(QApplication::font()).family();
    LogFont lf;
    ASSERT_TRUE(p.FontList()->GetSelectedLogFont(&lf));
    EXPECT_EQ(lf.faceName, expected);
    ASSERT_EQ(t.names.size(), 1u);
    EXPECT_EQ(t.names[0], " Trutype Font Style");
    // The expected height is 10 points converted at the panel's horizontal dpi.
    EXPECT_EQ(p.PreviewLogFont().height, HeightForPoints(10, p.logicalDpiX()));
    EXPECT_EQ(p.PreviewLogFont().weight, 0);
    EXPECT_EQ(p.SizeEdit()->Value(), 10);
    EXPECT_EQ(p.TextColor(), 0u);
    // 0xF5F5F5 has the same value, 245, in every channel, which matches the Base palette colour
    // checked next.
    EXPECT_EQ(p.BackColor(), 0xF5F5F5u);
    EXPECT_EQ(p.Preview()->palette().color(QPalette::Base), QColor(245, 245, 245));
    EXPECT_TRUE(t.indicators.empty());
    EXPECT_TRUE(
        p.Preview()->toPlainText().startsWith("Quorvane Software \nABCDEFGHIJKLMNOPQRSTUVWXYZ\n"));
    EXPECT_TRUE(p.Preview()->toPlainText().endsWith("1234567890!@#$%^&*()-+<>;:'\"{}[]|\\/?,._="));
    // The panel's seven toolbar buttons: each id with its geometry, placed 25 pixels apart on row
    // 31, and the tooltip text the panel gives it.
    const struct {
        int id;
        QRect rect;
        const char* tip;
    } buttons[] = {
        {1045, {50, 31, 21, 21}, "Blod"},       {1046, {75, 31, 21, 21}, "Italic"},
        {1053, {100, 31, 21, 21}, "Line"},      {1047, {125, 31, 21, 21}, "Color"},
        {1048, {150, 31, 21, 21}, "Back"},      {1038, {175, 31, 21, 21}, "Add User Fonts"},
        {1059, {200, 31, 21, 21}, "Big Viewer"}};
    for (const auto& b : buttons) {
        // ASSERT stops the loop before a null button would be dereferenced below.
        ASSERT_TRUE(p.Button(b.id)) << b.id;
        EXPECT_EQ(p.Button(b.id)->geometry(), b.rect) << b.id;
        EXPECT_EQ(p.Button(b.id)->toolTip(), b.tip) << b.id;
    }
}

TEST(FontList, ListsInstalledFamiliesButNotFontconfigAliases)
{
    PanelUnderTest t;
    const FontListBox* list = t.panel->FontList();
    const QStringList qtFamilies = QFontDatabase::families();
    for (const char* alias : {"Serif", "Sans Serif", "Monospace"}) {
        // This guards the test's premise: if Qt stopped listing these aliases, the check that the
        // list leaves them out would prove nothing.
        EXPECT_TRUE(qtFamilies.contains(QString::fromLatin1(alias)))
            << alias << ": Qt no longer lists it";
        EXPECT_LT(list->EntryIndex(QString::fromLatin1(alias)), 0) << alias;
    }
    // A real installed family must still be listed.
    EXPECT_GE(list->EntryIndex(QStringLiteral("DejaVu Sans")), 0);
}

TEST(FontViewPanel, TahomaFirstWhereInstalled)
{
    // Registering the file as an application font puts Tahoma into the database before the panel
    // is built, so the panel selects it first.
    const int id =
        QFontDatabase::addApplicationFont(QStringLiteral("/usr/share/wine/fonts/tahoma.ttf"));
    ASSERT_GE(id, 0);
    {
        PanelUnderTest t;
        LogFont lf;
        ASSERT_TRUE(t.panel->FontList()->GetSelectedLogFont(&lf));
        EXPECT_EQ(lf.faceName, "Tahoma");
        EXPECT_EQ(t.panel->FontList()->GetSelectedFontType(), TRUETYPE_FONTTYPE);
    }
    // Removed after the panel's scope ends, so later tests do not see the family.
    QFontDatabase::removeApplicationFont(id);
}

TEST(FontViewPanel, BoldTwiceAndTheIndicators)
{
    PanelUnderTest t;
    t.panel->OnCommand(FontViewPanel::IDC_BOLD);
    EXPECT_EQ(t.panel->PreviewLogFont().weight, FW_BOLD);
    EXPECT_TRUE(t.panel->Preview()->font().bold());
    t.panel->OnCommand(FontViewPanel::IDC_BOLD);
    EXPECT_EQ(t.panel->PreviewLogFont().weight, 0);
    t.panel->OnCommand(FontViewPanel::IDC_UNDERLINE);
    t.panel->OnCommand(FontViewPanel::IDC_ITALIC);
    EXPECT_TRUE(t.panel->PreviewLogFont().underline && t.panel->PreviewLogFont().italic);
    // One pair per toggle, in command order: bold on, bold off, underline on, italic on.
    const std::vector<std::pair<int, bool>> expected{{0, true}, {0, false}, {2, true}, {1, true}};
    EXPECT_EQ(t.indicators, expected);
}

TEST(FontViewPanel, SizeAndPrintQuality)
{
    PanelUnderTest t;
    FontViewPanel& p = *t.panel;
    // Hidden: the size edit changes nothing.
    p.SizeEdit()->SetValue(40);
    EXPECT_EQ(p.PreviewLogFont().height, HeightForPoints(10, p.logicalDpiX()));
    // Once the panel is shown, size changes reach the preview font.
    p.show();
    // Size 0 gives height 0 rather than a converted value.
    p.SizeEdit()->SetValue(0);
    EXPECT_EQ(p.PointSize(), 0);
    EXPECT_EQ(p.PreviewLogFont().height, 0);
    p.SizeEdit()->SetValue(24);
    EXPECT_EQ(p.PreviewLogFont().height, HeightForPoints(24, p.logicalDpiX()));
    // Each print quality index paired with the font quality it must produce: 3 default, 0 natural,
    // 2 antialiased and 1 ClearType.
    const int quality[][2] = {{3, DEFAULT_QUALITY},
                              {0, CLEARTYPE_NATURAL_QUALITY},
                              {2, ANTIALIASED_QUALITY},
                              {1, CLEARTYPE_QUALITY}};
    for (const auto& q : quality) {
        p.SetPrintQuality(q[0]);
        p.UpdatePreviewFont();
        EXPECT_EQ(p.PreviewLogFont().quality, q[1]) << q[0];
    }
    p.SetPrintQuality(3);
    p.UpdatePreviewFont();
    EXPECT_EQ(p.Preview()->font().styleStrategy(), QFont::PreferDefault);
    // Over all these changes, the info line signal was sent exactly once, with true.
    EXPECT_EQ(t.infoLine, std::vector<bool>{true});
}

TEST(FontViewPanel, ColoursWithTheBigViewerOpenAndAfter)
{
    PanelUnderTest t;
    FontViewPanel& p = *t.panel;
    // The answer is queued before OnCommand, because OnCommand does not return until the modal
    // dialog has closed.
    AnswerColorDialog(QColor(0, 0, 255));
    p.OnCommand(FontViewPanel::IDC_BACKCOLOR);
    EXPECT_EQ(p.BackColor(), MakeColor(0, 0, 255));

    // IDC_PREVIEW opens the big viewer when it is closed and closes it when it is open.
    p.OnCommand(FontViewPanel::IDC_PREVIEW);
    ASSERT_TRUE(p.IsBigViewerOpen());
    BigViewerDialog* big = p.BigViewer();
    EXPECT_EQ(big->windowTitle(), "Fontview - Preview Font");
    EXPECT_EQ(big->BackColor(), MakeColor(0, 0, 255));
    EXPECT_EQ(big->NamePane()->text(), "Font Name: " + p.BigViewerLogFont().faceName);
    EXPECT_EQ(big->SizePane()->text(), "Size : 10pt");
    // While the big viewer holds the sample, the panel's own preview is hidden.
    EXPECT_FALSE(p.Preview()->isVisibleTo(&p));

    AnswerColorDialog(QColor(200, 10, 20));
    p.OnCommand(FontViewPanel::IDC_COLOR);
    EXPECT_EQ(p.TextColor(), 0u);  // the panel's colour waits for the close
    EXPECT_EQ(big->TextColor(), MakeColor(200, 10, 20));
    big->Edit()->setPlainText(QStringLiteral("edited in the big viewer"));

    // The window's own close button gives the sample and colours back.
    big->close();
    // Flushes deferred deletions so the closed viewer is actually gone before the checks below.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(p.IsBigViewerOpen());
    EXPECT_EQ(p.BigViewer(), nullptr);
    EXPECT_EQ(p.TextColor(), MakeColor(200, 10, 20));
    EXPECT_EQ(p.BackColor(), MakeColor(0, 0, 255));
    EXPECT_EQ(p.Preview()->toPlainText(), "edited in the big viewer");
    EXPECT_TRUE(p.Preview()->isVisibleTo(&p));
}

TEST(BigViewer, LayoutSizeAndRememberedRectangle)
{
    // g_rcBigViewer outlives any one panel. Resetting it here makes the first open use the default
    // 400 by 300 size.
    g_rcBigViewer = NeverPlacedRect();
    PanelUnderTest t;
    FontViewPanel& p = *t.panel;
    p.OnCommand(FontViewPanel::IDC_PREVIEW);
    BigViewerDialog* big = p.BigViewer();
    ASSERT_TRUE(big);
    EXPECT_EQ(big->size(), QSize(400, 300));
    EXPECT_EQ(big->minimumSize(), QSize(200, 150));
    EXPECT_TRUE(big->windowIcon().availableSizes().contains(QSize(16, 16)));
    big->resize(500, 400);
    // At 500 by 400, the edit runs from row 2 through row 378 and the status bar takes rows 380 to
    // 399, since 380 + 20 = 400.
    EXPECT_EQ(big->Edit()->geometry(), QRect(0, 2, 500, 377));
    EXPECT_EQ(big->StatusBar()->geometry(), QRect(0, 380, 500, 20));
    EXPECT_EQ(big->Edit()->document()->documentMargin(), 5);
    const QRect placed(QPoint(60, 50), QSize(330, 210));
    big->setGeometry(placed);
    p.OnCommand(FontViewPanel::IDC_PREVIEW);  // closed by the panel
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Closing stores the window's last geometry in the shared rectangle, and the next open reuses
    // it.
    EXPECT_EQ(g_rcBigViewer, placed);
    p.OnCommand(FontViewPanel::IDC_PREVIEW);
    ASSERT_TRUE(p.BigViewer());
    EXPECT_EQ(p.BigViewer()->geometry(), placed);
    p.OnCommand(FontViewPanel::IDC_PREVIEW);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // A rectangle hanging off the work area falls back to 400 x 300.
    g_rcBigViewer = QRect(QPoint(-100, 20), QSize(300, 200));
    p.OnCommand(FontViewPanel::IDC_PREVIEW);
    EXPECT_EQ(p.BigViewer()->size(), QSize(400, 300));
}

TEST(FontScanInPanel, AddsTheTreeInOrderAndFamiliesJoinAndLeave)
{
    FontTree tree;
    QStringList families;
    {
        PanelUnderTest t;
        FontListBox* list = t.panel->FontList();
        // Marlett is absent before the scan, so its presence afterwards comes from the scan
        // itself.
        ASSERT_LT(list->EntryIndex("Marlett"), 0);
        t.panel->AddFontsFrom(tree.root);
        // The expected files depend on the effective user: only root can read z.ttf and the locked
        // folder.
        EXPECT_EQ(list->AddedFontFiles(), tree.Expected(FontTree::IsRoot()));
        EXPECT_EQ(t.panel->LastFontDirectory(), tree.root);
        const int marlett = list->EntryIndex("Marlett");
        ASSERT_GE(marlett, 0);
        EXPECT_EQ(list->EntryType(marlett), TRUETYPE_FONTTYPE);
        // The bitmap font is listed as a raster font drawn from its own file.
        const auto face = BitmapFontFace::Open(tree.Path("c.Fon"));
        ASSERT_TRUE(face);
        const int bitmap = list->EntryIndex(face->FamilyName());
        ASSERT_GE(bitmap, 0);
        EXPECT_EQ(list->EntryType(bitmap), RASTER_FONTTYPE);
        families = QFontDatabase::families();
        EXPECT_TRUE(families.contains("Marlett"));
        // No progress dialog is left behind once AddFontsFrom has returned.
        EXPECT_TRUE(t.panel->findChildren<AddFontProgressDialog*>().isEmpty());
    }
    // Once the panel is destroyed, the scanned family is no longer in Qt's font database.
    EXPECT_FALSE(QFontDatabase::families().contains("Marlett"));
    EXPECT_EQ(g_bStopFontScan, 0);
}

TEST(FontScanInPanel, StopEndsTheScanWithinOneEntry)
{
    FontTree tree;
    PanelUnderTest t;
    bool sawAnimation = false;
    // The timer fires from event processing inside AddFontsFrom while the progress dialog is up.
    // An ASSERT failing in the lambda returns only from the lambda.
    QTimer::singleShot(0, [&] {
        auto* progress = t.panel->findChild<AddFontProgressDialog*>();
        ASSERT_TRUE(progress);
        sawAnimation = progress->IsAnimating();
        progress->StopButton()->click();
        progress->StopButton()->click();  // twice is the same as once
    });
    t.panel->AddFontsFrom(tree.root);
    EXPECT_TRUE(sawAnimation);
    // A stop lets at most one file be added.
    EXPECT_LE(t.panel->FontList()->AddedFontFiles().size(), 1);
    // The flag stays at 1 until the PanelUnderTest destructor clears it.
    EXPECT_EQ(g_bStopFontScan, 1);
}

TEST(FontList, DropsAsAListWithAVerticalScrollBar)
{
    QWidget host;
    FontListBox list(&host);
    list.setGeometry(0, 0, 222, 20);
    host.resize(240, 300);
    host.show();
    // The test's premise: the list needs more entries than fit, or there is no scroll bar to
    // check.
    ASSERT_GT(list.count(), list.maxVisibleItems())
        << "too few families installed to need scrolling";
    list.showPopup();
    // Lets the popup lay itself out and show before its widgets are inspected.
    QApplication::processEvents();
    EXPECT_TRUE(list.view()->verticalScrollBar()->isVisible());
    // A plain list: none of the scroll arrows of a menu-like popup.
    for (const QWidget* child : list.view()->window()->findChildren<QWidget*>())
        EXPECT_FALSE(child->isVisible() &&
                     QByteArray(child->metaObject()->className()) == "QComboBoxPrivateScroller");
    // The popup must fit in 280 rows less the combo's own height; with a 20-row list, that allows
    // at most 260.
    EXPECT_LE(list.view()->window()->height(), 280 - list.height());
    list.hidePopup();
}

TEST(FontViewPanel, SizeBoxShowsAllThreeDigits)
{
    PanelUnderTest t;
    NumericEdit* edit = t.panel->SizeEdit();
    edit->SetValue(100);
    edit->setCursorPosition(edit->text().size());  // where a scrolled line shows its end
    const QImage drawn = edit->grab().toImage();
    // The same digits drawn free: a clipped or scrolled "1" loses ink.
    QImage free(edit->size() * 3, QImage::Format_RGB32);
    free.fill(edit->palette().color(QPalette::Base));
    {
        QPainter p(&free);
        p.setFont(edit->font());
        p.setPen(edit->palette().color(QPalette::Text));
        p.drawText(free.rect(), Qt::AlignCenter, QStringLiteral("100"));
    }
    const QRgb base = edit->palette().color(QPalette::Base).rgb();
    // The edit draws its own arrow at the right: count the text area only.
    const QImage text = drawn.copy(0, 0, edit->width() - 18, edit->height());
    // The edit must keep at least nine tenths of the free ink: with 300 free pixels, at least 270.
    EXPECT_GE(InkedPixels(text, base), InkedPixels(free, base) * 9 / 10);
}

// A pipe named like a font is refused at once: opening it would block the
// window's thread for ever.
TEST(FontList, PipeNamedLikeAFontIsRefusedWithoutWaiting)
{
    QTemporaryDir dir;
    const QString pipe = dir.filePath(QStringLiteral("x.ttf"));
    // Creates a FIFO with a font's name. Any open of it for reading would wait for a writer.
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    FontListBox list;
    // A refusal returns false and records no file.
    EXPECT_FALSE(list.AddUserFont(pipe));
    EXPECT_TRUE(list.AddedFontFiles().isEmpty());
}

// A name swapped for a pipe between the look at the file and its opening
// must not block the window's thread either: the moment the font file is
// first closed, a pipe is renamed over its name. Whoever opens the name again
// waits on the pipe; a watchdog lets such a reader go (by opening the pipe
// for writing) and counts it.
TEST(FontList, NameSwappedForAPipeNeverBlocks)
{
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("swapped.fon"));
    const QByteArray nativeName = QFile::encodeName(name);
    const QByteArray pipe = QFile::encodeName(dir.filePath(QStringLiteral("pipe")));
    // A real bitmap font, so every check made on the file before it is read passes.
    ASSERT_TRUE(QFile::copy(QStringLiteral("/usr/share/wine/fonts/sserife.fon"), name));
    ASSERT_EQ(::mkfifo(pipe.constData(), 0600), 0);
    struct stat font {};
    ASSERT_EQ(::stat(nativeName.constData(), &font), 0);
    // The identity is taken by stat, so the close hook fires only for descriptors on this very
    // file.
    g_swapOnClose.device = font.st_dev;
    g_swapOnClose.inode = font.st_ino;
    // These point into QByteArrays that live until the test ends, which is after the hook is
    // disarmed.
    g_swapOnClose.from = pipe.constData();
    g_swapOnClose.to = nativeName.constData();
    // Armed only after every field is set, because close reads the fields as soon as armed is
    // true.
    g_swapOnClose.armed = true;
    std::atomic<bool> done{false};
    std::atomic<int> stuck{0};
    std::thread watchdog([&] {
        const auto start = std::chrono::steady_clock::now();
        while (!done) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            // Waits until the swap has happened and 3 seconds have passed, so a reader that is
            // merely slow is not counted.
            if (!g_swapOnClose.swapped ||
                std::chrono::steady_clock::now() - start < std::chrono::seconds(3))
                continue;
            // A non-blocking write-only open of a FIFO fails when no reader holds it open. Success
            // therefore means a reader is blocked, and this open lets it go.
            const int writer = ::open(nativeName.constData(), O_WRONLY | O_NONBLOCK);
            if (writer >= 0) {
                ++stuck;
                ::close(writer);
            }
        }
    });
    FontListBox list;
    const bool added = list.AddUserFont(name);
    // The watchdog stops only after AddUserFont returns. If that call were stuck, the watchdog
    // keeps releasing it and counting.
    done = true;
    watchdog.join();
    // Disarmed so that no later close in the process can trigger the rename.
    g_swapOnClose.armed = false;
    EXPECT_TRUE(g_swapOnClose.swapped);
    EXPECT_EQ(stuck, 0) << "the list waited on the pipe";
    // True means the font was read from the file that was checked, before the swap took its name.
    EXPECT_TRUE(added) << "the font checked is the font read";
}

TEST(FontList, DrawsMarkSelectionAndBitmapSamples)
{
    FontListBox list;
    list.resize(222, 20);
    const auto face = BitmapFontFace::Open(QStringLiteral("/usr/share/wine/fonts/sserife.fon"));
    ASSERT_TRUE(face);
    list.AddUserFont(QStringLiteral("/usr/share/wine/fonts/sserife.fon"));
    // Enumerated after AddUserFont, so the user font appears among the installed entries.
    list.EnumInstalledFonts();
    const int raster = list.EntryIndex(face->FamilyName());
    const int outline = list.EntryIndex(QFontInfo(QApplication::font()).family());
    ASSERT_GE(raster, 0);
    ASSERT_GE(outline, 0);
    // Draws each item into its own 222 by 20 image, the size set on the list.
    const auto draw = [&](int index, bool selected) {
        QImage image(222, 20, QImage::Format_RGB32);
        QPainter p(&image);
        list.DrawItem(p, image.rect(), index, selected, false);
        return image;
    };
    const QImage outlineItem = draw(outline, false);
    const QImage rasterItem = draw(raster, true);
    EXPECT_EQ(outlineItem.pixelColor(1, 10), QColor(Qt::white));
    // Unselected items have a white background; the selected item has the grey-blue 230, 230, 245.
    EXPECT_EQ(rasterItem.pixelColor(1, 10), QColor(230, 230, 245));
    // Columns 3 to 17 hold the TrueType mark drawn for outline fonts.
    EXPECT_GT(InkedPixels(outlineItem.copy(3, 2, 15, 16), 0xFFFFFFFF), 10);  // the TrueType mark
    // A raster entry has no mark in its first 21 columns.
    EXPECT_EQ(InkedPixels(rasterItem.copy(0, 0, 21, 20), qRgb(230, 230, 245)), 0);
    // Index -1 must still leave an all-white image.
    EXPECT_EQ(InkedPixels(draw(-1, false), 0xFFFFFFFF), 0);
}

TEST(FontList, BitmapFontPreviewIsItsOwnGlyphs)
{
    const QString path = QStringLiteral("/usr/share/wine/fonts/sserife.fon");
    PanelUnderTest t;
    FontViewPanel& p = *t.panel;
    p.FontList()->AddUserFont(path);
    p.FontList()->EnumInstalledFonts();
    const auto face = BitmapFontFace::Open(path);
    ASSERT_TRUE(face);
    p.show();
    // Grabbed before the bitmap font is selected, to prove afterwards that the preview changed.
    const QImage fallback = p.Preview()->grab().toImage();
    ASSERT_GE(p.FontList()->SelectFontByName(face->FamilyName()), 0);
    p.OnFontSelChange();
    EXPECT_EQ(t.names.back(), " Rastertype Style");
    ASSERT_TRUE(p.Preview()->BitmapFace());
    const QImage own = p.Preview()->grab().toImage();
    EXPECT_NE(own, fallback);
    // The preview's first line is the file's own glyphs, pixel for pixel.
    BitmapFontFace::Style style;
    const QImage expected =
        face->RenderText(QStringLiteral("Quorvane Software "), -p.PreviewLogFont().height, style);
    const int margin = static_cast<int>(p.Preview()->document()->documentMargin());
    int same = 0;
    int inked = 0;
    // Only fully opaque pixels of the render are compared, each against the grabbed pixel offset
    // by the document margin.
    for (int y = 0; y < expected.height(); ++y)
        for (int x = 0; x < expected.width(); ++x) {
            if (qAlpha(expected.pixel(x, y)) != 255)
                continue;
            ++inked;
            same += own.pixelColor(margin + x, margin + y) == QColor(Qt::black);
        }
    EXPECT_GT(inked, 50);
    EXPECT_EQ(same, inked);
}

namespace {
// Global because a Qt message handler is a plain function.
QStringList g_warnings;
void CollectWarning(QtMsgType, const QMessageLogContext&, const QString& text)
{
    g_warnings << text;
}
}  // namespace

TEST(FontList, BitmapFontPreviewWrapsScalesAndStaysQuiet)
{
    const QString path = QStringLiteral("/usr/share/wine/fonts/coure.fon");
    const auto face = BitmapFontFace::Open(path);
    ASSERT_TRUE(face);
    g_warnings.clear();
    // Collects every message while the preview draws. The previous handler is restored once the
    // panel is gone.
    const QtMessageHandler previous = qInstallMessageHandler(CollectWarning);
    QImage sizes[2];
    int inkRight = -1;
    {
        PanelUnderTest t;
        FontViewPanel& p = *t.panel;
        p.FontList()->AddUserFont(path);
        p.FontList()->EnumInstalledFonts();
        p.show();
        ASSERT_GE(p.FontList()->SelectFontByName(face->FamilyName()), 0);
        p.OnFontSelChange();
        PreviewEdit* edit = p.Preview();
        ASSERT_TRUE(edit->BitmapFace());
        edit->setPlainText(
            QStringLiteral("one two three four five six seven eight nine ten eleven twelve"));
        const QImage wrapped = edit->viewport()->grab().toImage();
        // Wrapped: ink on a second line, none cut off past the right edge.
        const int margin = static_cast<int>(edit->document()->documentMargin());
        // One line's pixel height at the current size. The second line is the band that starts at
        // margin + line.
        const int line = face->LineHeight(-p.PreviewLogFont().height);
        const QRgb base = edit->palette().color(QPalette::Base).rgb();
        EXPECT_GT(InkedPixels(wrapped.copy(0, margin + line, wrapped.width(), line), base), 20)
            << "no second line";
        for (int y = 0; y < wrapped.height(); ++y)
            for (int x = 0; x < wrapped.width(); ++x)
                if ((wrapped.pixel(x, y) | 0xFF000000u) != (base | 0xFF000000u))
                    inkRight = std::max(inkRight, x);
        // The rightmost ink must stay inside the viewport less its margin.
        EXPECT_LE(inkRight, edit->viewport()->width() - margin);
        edit->setPlainText(QStringLiteral("Ab"));
        for (int i = 0; i < 2; ++i) {
            // Sets the edit and also calls the size handler directly, so both paths are exercised.
            p.SizeEdit()->SetValue(i == 0 ? 20 : 40);
            p.OnSizeChanged(i == 0 ? 20 : 40);
            sizes[i] = edit->viewport()->grab().toImage();
        }
        // At 40 points the sample must draw more than half again the ink it draws at 20: for
        // example, 400 pixels at 20 needs over 600 at 40.
        EXPECT_GT(InkedPixels(sizes[1], base), InkedPixels(sizes[0], base) * 3 / 2)
            << "40 pt draws larger than 20 pt";
        p.Button(1045)->click();  // Bold: the one-pixel smear
        const QImage bold = edit->viewport()->grab().toImage();
        EXPECT_GT(InkedPixels(bold, base), InkedPixels(sizes[1], base)) << "Bold drew no more ink";
        // Saves the images only when this environment variable names a folder.
        if (!qEnvironmentVariable("HUELET_SHOT_DIR").isEmpty()) {
            sizes[0].save(qEnvironmentVariable("HUELET_SHOT_DIR") +
                          QStringLiteral("/bitmap-font-20pt.png"));
            sizes[1].save(qEnvironmentVariable("HUELET_SHOT_DIR") +
                          QStringLiteral("/bitmap-font-40pt.png"));
            wrapped.save(qEnvironmentVariable("HUELET_SHOT_DIR") +
                         QStringLiteral("/bitmap-font-wrapped.png"));
        }
    }
    qInstallMessageHandler(previous);
    // No warning may mention bearings.
    for (const QString& warning : g_warnings)
        EXPECT_FALSE(warning.contains(QStringLiteral("bearings"))) << warning.toStdString();
}

TEST(FontViewPanel, CommandsFromTheMainWindowByName)
{
    // The panel's commands answer by method name as well as through the
    // panel interface.
    PanelUnderTest t;
    // invokeMethod by name succeeds only for methods registered with Qt's meta-object system, and
    // it returns false otherwise.
    ASSERT_TRUE(QMetaObject::invokeMethod(t.panel.get(), "OnCommand", Qt::DirectConnection,
                                          Q_ARG(int, FontViewPanel::IDC_PREVIEW)));
    EXPECT_TRUE(t.panel->IsBigViewerOpen());
    ASSERT_TRUE(QMetaObject::invokeMethod(t.panel.get(), "SetPrintQuality", Qt::DirectConnection,
                                          Q_ARG(int, 3)));
    ASSERT_TRUE(
        QMetaObject::invokeMethod(t.panel.get(), "UpdatePreviewFont", Qt::DirectConnection));
    EXPECT_EQ(t.panel->BigViewerLogFont().quality, DEFAULT_QUALITY);
    // The same command reached through the ToolPanel base returns true when the panel handles it.
    ToolPanel* asPanel = t.panel.get();
    EXPECT_TRUE(asPanel->OnCommand(FontViewPanel::IDC_PREVIEW));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(t.panel->IsBigViewerOpen());
}

TEST(FontViewPanel, FontMenuOfTheMainWindowReachesThePanel)
{
    MainDialog main;
    main.show();
    main.ShowPanel(PanelFontView);
    auto* panel = qobject_cast<FontViewPanel*>(main.Panel(PanelFontView));
    ASSERT_TRUE(panel);
    // The action is enabled once the font view panel is shown.
    ASSERT_TRUE(main.Action(MainCommand::TextDialogue)->isEnabled());
    main.Action(MainCommand::TextDialogue)->trigger();
    EXPECT_TRUE(panel->IsBigViewerOpen());
    main.Action(MainCommand::PrintDefault)->trigger();
    // PrintDefault selects quality index 3.
    EXPECT_EQ(panel->PrintQuality(), 3);
    main.Action(MainCommand::TextDialogue)->trigger();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(panel->IsBigViewerOpen());
    // After the viewer closes, the preview font carries the default quality.
    EXPECT_EQ(panel->PreviewLogFont().quality, DEFAULT_QUALITY);
}

TEST(AddFontProgress, WindowAnimationAndStatusLine)
{
    int stop = 0;
    // The dialog is given the stop flag's address and writes a stop through it.
    AddFontProgressDialog progress(&stop, nullptr);
    EXPECT_EQ(progress.size(), QSize(340, 130));
    EXPECT_TRUE(progress.windowFlags() & Qt::WindowStaysOnTopHint);
    // An opacity of 220 out of 255 is about 0.86.
    EXPECT_NEAR(progress.windowOpacity(), 220 / 255.0, 0.01);
    EXPECT_FALSE(progress.IsAnimating());
    progress.show();
    // The animation runs only while the dialog is shown.
    EXPECT_TRUE(progress.IsAnimating());
    EXPECT_EQ(progress.StatusLine()->geometry(), QRect(10, 80, 320, 40));
    EXPECT_EQ(progress.StopButton()->geometry(), QRect(100, 20, 138, 26));
    // The status line shows the last file the scan took.
    FontTree tree;
    FontListBox list;
    // The list writes each file it takes into this label, so the label ends on the last file
    // taken.
    list.SetStatusWindow(progress.StatusLine());
    list.ScanFontDirectory(tree.root);
    EXPECT_EQ(progress.StatusLine()->text(), tree.Expected(FontTree::IsRoot()).last());
    progress.hide();
    EXPECT_FALSE(progress.IsAnimating());
    // Hiding the dialog stops the animation and resets it to frame 0.
    EXPECT_EQ(progress.CurrentFrame(), 0);
    // Nothing clicked Stop, so the flag is still 0.
    EXPECT_EQ(stop, 0);
}
