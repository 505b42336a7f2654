/*
 * Tests the font core. It covers which file names the directory scan takes, its order, how it
 * skips unreadable, special and missing entries, and how soon it stops. It also covers the sorted
 * family table and its name texts, the height, MulDiv and quality rules and their QFont mapping,
 * the saved viewer rectangle check, and reading, wrapping and scaling of bitmap font faces from
 * installed .fon files. Scan turns the scanner's three hooks into a path list and can raise the
 * stop flag after a given file or event pump. When run as root, the unreadable-folder test re-runs
 * this binary as user nobody.
 */
#include "FontTree.h"

#include "fonts/core/BitmapFontFace.h"
#include "fonts/core/FontFamilyTable.h"
#include "fonts/core/FontRules.h"
#include "fonts/core/FontScan.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdlib>
#include <sys/stat.h>

// Lists print as their paths when a comparison fails.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QStringList& list, std::ostream* os)
{
    *os << list.join(QStringLiteral(" | ")).toStdString();
}
// These overloads sit in Qt's namespace so gtest finds them by argument-dependent lookup when it
// prints QString and QStringList values.
inline void PrintTo(const QString& s, std::ostream* os) { *os << s.toStdString(); }
QT_END_NAMESPACE

namespace {

// A limit of -1 never matches, since both counts start at 1, so by default the walk runs to its
// end.
QStringList Scan(const QString& dir, int stopAfterFiles = -1, int stopAtPump = -1)
{
    QStringList files;
    int pumps = 0;
    bool stop = false;
    FontScanHooks hooks;
    // The scanner polls this flag; the two hooks below raise it, which is how the stop tests
    // choose where the walk ends.
    hooks.stopRequested = [&] { return stop; };
    hooks.pumpEvents = [&] {
        if (++pumps == stopAtPump)
            stop = true;
    };
    hooks.fontFile = [&](const QString& path) {
        files << path;
        if (files.size() == stopAfterFiles)
            stop = true;
    };
    FontDirectoryScanner(hooks).ScanFontDirectory(dir);
    return files;
}

}  // namespace

TEST(FontScan, TakesFontExtensionsWithoutRegardToCase)
{
    const struct {
        const char* path;
        bool taken;
    } cases[] = {
        {"/f/A.TTF", true},  {"/f/b.ttf", true},      {"/f/c.Fon", true},
        {"/f/d.fot", true},  {"/f/x.FNT", true},      {"/f/e.otf", false},
        {"/f/f.ttc", false}, {"/f/readme", false},    {"/f.ttf/readme", false},
        {"/f/ttf", false},   {"/f/a.ttf.bak", false},
    };
    // Extensions ttf, fon, fot and fnt are taken in any case, while otf and ttc are not. Only the
    // file name's last extension counts, so a folder named f.ttf, a bare "ttf" or a trailing .bak
    // makes no font.
    for (const auto& c : cases)
        EXPECT_EQ(IsFontFileName(QString::fromLatin1(c.path)), c.taken) << c.path;
}

TEST(FontScan, FilesBeforeSubfoldersInNameOrderAndTheLoopEnds)
{
    // Root can read folders an ordinary user cannot, so the expected list depends on whether the
    // test runs as root.
    FontTree tree;
    // The trailing separator makes no difference to the walk.
    EXPECT_EQ(Scan(tree.root), tree.Expected(FontTree::IsRoot()));
    EXPECT_EQ(Scan(tree.root + "/"), tree.Expected(FontTree::IsRoot()));
}

TEST(FontScan, UnreadableFoldersAndFilesAreSkippedForAnOrdinaryUser)
{
    // This variable is set only in the child started below; the child checks that it runs without
    // root and compares against a fixed list of the readable files.
    if (const char* root = std::getenv("HUELET_FONT_TREE")) {
        // The re-run as an ordinary user: the tree made by the parent.
        ASSERT_FALSE(FontTree::IsRoot());
        const QString r = QString::fromLocal8Bit(root);
        const QStringList expected{r + "/A.TTF", r + "/b.ttf", r + "/c.Fon", r + "/d.fot",
                                   r + "/sub/g.fnt"};
        EXPECT_EQ(Scan(r), expected);
        return;
    }
    FontTree tree;
    // An ordinary user can run the check directly.
    if (!FontTree::IsRoot()) {
        EXPECT_EQ(Scan(tree.root), tree.Expected(false));
        return;
    }
    // Root reads every folder, so the same walk runs again as nobody.
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HUELET_FONT_TREE"), tree.root);
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::ForwardedChannels);
    // A copy beside the tree, since the build folder may lie where nobody
    // cannot reach (a home folder).
    QTemporaryDir binDir;
    // QTemporaryDir is made for its owner only; 0755 lets user nobody enter it and run the copy.
    chmod(QFile::encodeName(binDir.path()).constData(), 0755);
    const QString self = binDir.path() + QStringLiteral("/fonts_core_tests");
    // /proc/self/exe names the running test binary.
    ASSERT_TRUE(QFile::copy(QFile::symLinkTarget(QStringLiteral("/proc/self/exe")), self));
    QFile::setPermissions(self,
                          QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther);
    // setpriv drops to user nobody and group nogroup with no extra groups, and the filter runs
    // only this test in the child.
    child.start(
        QStringLiteral("setpriv"),
        QStringList{
            QStringLiteral("--reuid=nobody"), QStringLiteral("--regid=nogroup"),
            QStringLiteral("--clear-groups"), self,
            QStringLiteral(
                "--gtest_filter=FontScan.UnreadableFoldersAndFilesAreSkippedForAnOrdinaryUser")});
    ASSERT_TRUE(child.waitForFinished(60000));
    // The child's failures show as a nonzero exit code; its output is forwarded so they can be
    // read.
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(child.exitCode(), 0);
}

TEST(FontScan, StopEndsTheWalkWithinOneEntry)
{
    FontTree tree;
    // Stopping after the first or the third file yields exactly that many, so the stop is seen
    // before any further file is added.
    EXPECT_EQ(Scan(tree.root, 1).size(), 1);
    EXPECT_EQ(Scan(tree.root, 3).size(), 3);
    // Stop pressed while events are handled before the third entry: that
    // entry is the last one taken.
    EXPECT_EQ(Scan(tree.root, -1, 3),
              (QStringList{tree.Path("A.TTF"), tree.Path("b.ttf"), tree.Path("c.Fon")}));
    // A stop raised at the first pump keeps only the first file.
    EXPECT_EQ(Scan(tree.root, -1, 1), QStringList{tree.Path("A.TTF")});
}

// A pipe named like a font would block its open for ever, a device would
// read without end: only regular files are handed over, none is opened.
TEST(FontScan, SkipsEverythingButRegularFiles)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile font(dir.filePath(QStringLiteral("a.ttf")));
    ASSERT_TRUE(font.open(QIODevice::WriteOnly));
    font.close();
    ASSERT_EQ(::mkfifo(QFile::encodeName(dir.filePath(QStringLiteral("x.ttf"))).constData(), 0600),
              0);
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), dir.filePath(QStringLiteral("z.fon"))));
    // The empty file still counts, so its content is not looked at; the pipe and the link to
    // /dev/zero are left out.
    EXPECT_EQ(Scan(dir.path()), QStringList{dir.filePath(QStringLiteral("a.ttf"))});
}

TEST(FontScan, MissingFolderAddsNothing)
{
    EXPECT_TRUE(Scan(QStringLiteral("/nonexistent/fonts")).isEmpty());
}

TEST(FontFamilyTable, OneSortedEntryPerFamily)
{
    FontFamilyTable table;
    const struct {
        const char* name;
        int index;
    } adds[] = {
        {"Verdana", 0},         {"Arial", 0},   {"arial", -1},
        {"@Arial Unicode", -1}, {"courier", 1}, {"Tahoma", 2},
        {"ARIAL", -1},          {"", -1},       {"Zapf", 4},
    };
    // Add returns the sorted index of a new family, or -1 for a duplicate in any case, a name
    // starting with '@' or an empty name. Sorting ignores case: "courier" goes between "Arial" and
    // "Verdana" at 1, then Tahoma goes to 2 and Zapf to 4.
    for (const auto& a : adds)
        EXPECT_EQ(table.Add(QString::fromLatin1(a.name), TRUETYPE_FONTTYPE), a.index) << a.name;
    ASSERT_EQ(table.Count(), 5);
    EXPECT_EQ(table.At(0).name, "Arial");
    EXPECT_EQ(table.At(1).name, "courier");
    EXPECT_EQ(table.At(3).name, "Verdana");
    // Find ignores case but needs the whole name, so "Taho" is not found.
    EXPECT_EQ(table.Find("TAHOMA"), 2);
    EXPECT_EQ(table.Find("Taho"), -1);
}

TEST(FontFamilyTable, FoundryAndTypeTexts)
{
    // A trailing foundry in square brackets is dropped with the blank before it; a name without
    // one is unchanged.
    EXPECT_EQ(FamilyWithoutFoundry("Nimbus Sans [urw]"), "Nimbus Sans");
    EXPECT_EQ(FamilyWithoutFoundry("Nimbus Sans"), "Nimbus Sans");
    // Only the three known type flags have a text; 0 and 5 give an empty string.
    EXPECT_EQ(FontTypeText(RASTER_FONTTYPE), " Rastertype Style");
    EXPECT_EQ(FontTypeText(DEVICE_FONTTYPE), " Devicetype Font Style");
    EXPECT_EQ(FontTypeText(TRUETYPE_FONTTYPE), " Trutype Font Style");
    EXPECT_EQ(FontTypeText(0), "");
    EXPECT_EQ(FontTypeText(5), "");
    // Aliases match whole names without regard to case, so "Sans" and "Monospaced" are not
    // aliases.
    for (const char* alias : {"Serif", "Sans Serif", "Monospace", "sans serif"})
        EXPECT_TRUE(IsGenericFamilyAlias(QString::fromLatin1(alias))) << alias;
    for (const char* family : {"DejaVu Serif", "Sans", "Monospaced", ""})
        EXPECT_FALSE(IsGenericFamilyAlias(QString::fromLatin1(family))) << family;
}

TEST(FontRules, HeightsAndQualities)
{
    const struct {
        int a, b, c, result;
    } muldiv[] = {{10, 96, 72, 13}, {9, 96, 72, 12}, {0, 96, 72, 0}, {100, 96, 72, 133},
                  {1, 1, 2, 1},     {-1, 1, 2, -1},  {3, 5, 0, -1},  {8, 120, 72, 13}};
    // MulDiv rounds halves away from zero and gives -1 on a zero divisor: 10 * 96 / 72 = 13.33
    // gives 13, 1 * 1 / 2 = 0.5 gives 1 and -0.5 gives -1.
    for (const auto& m : muldiv)
        EXPECT_EQ(MulDiv(m.a, m.b, m.c), m.result) << m.a << "*" << m.b << "/" << m.c;
    // Points become a negative pixel height at the given dpi: 10 pt at 96 dpi is -MulDiv(10, 96,
    // 72) = -13.
    EXPECT_EQ(HeightForPoints(10, 96), -13);
    EXPECT_EQ(HeightForPoints(0, 96), 0);
    const int quality[][2] = {{0, 6}, {1, 5}, {2, 4}, {3, 0}, {4, 5}, {-1, 5}};
    // Indices 4 and -1 fall outside the table and give the same result as index 1.
    for (const auto& q : quality)
        EXPECT_EQ(QualityForPrintIndex(q[0], CLEARTYPE_QUALITY), q[1]) << q[0];
}

TEST(FontRules, QualityBecomesAntialiasingAndHinting)
{
    const struct {
        int quality;
        QFont::StyleStrategy strategy;
        QFont::HintingPreference hinting;
    } cases[] = {
        {CLEARTYPE_NATURAL_QUALITY, QFont::PreferAntialias, QFont::PreferNoHinting},
        {CLEARTYPE_QUALITY, QFont::PreferAntialias, QFont::PreferFullHinting},
        {ANTIALIASED_QUALITY,
         QFont::StyleStrategy(QFont::PreferAntialias | QFont::NoSubpixelAntialias),
         QFont::PreferDefaultHinting},
        {DEFAULT_QUALITY, QFont::PreferDefault, QFont::PreferDefaultHinting},
    };
    for (const auto& c : cases) {
        // The fields are height, weight, italic, underline, quality and face name, in that order;
        // the negative height -13 gives a pixel size of 13.
        LogFont lf{-13, FW_BOLD, true, true, c.quality, QStringLiteral("DejaVu Sans")};
        const QFont f = ToQFont(lf);
        EXPECT_EQ(f.styleStrategy(), c.strategy) << c.quality;
        EXPECT_EQ(f.hintingPreference(), c.hinting) << c.quality;
        EXPECT_EQ(f.pixelSize(), 13);
        EXPECT_TRUE(f.bold() && f.italic() && f.underline());
    }
    // Height 0 asks for the font's default size.
    EXPECT_EQ(ToQFont(LogFont{0, 0, false, false, 0, QStringLiteral("DejaVu Sans")}).pixelSize(),
              -1);
}

TEST(FontRules, SavedBigViewerRectangle)
{
    const QRect work(0, 0, 1280, 1000);
    const struct {
        QRect saved;
        bool fits;
    } cases[] = {
        {NeverPlacedRect(), false},
        {QRect(100, 100, 500, 400), true},
        {QRect(0, 0, 1279, 999), true},
        {QRect(0, 0, 1280, 999), false},  // the right edge lies outside
        {QRect(900, 700, 500, 400), false},
        {QRect(-10, 100, 300, 200), false},
    };
    // A rectangle fits only if x + width and y + height stay within the work area's right() 1279
    // and bottom() 999. So width 1279 fits and 1280 does not, and a negative x or the never-placed
    // rectangle fails.
    for (const auto& c : cases)
        EXPECT_EQ(SavedRectFits(c.saved, work), c.fits) << c.saved.x() << "," << c.saved.y();
}

TEST(BitmapFontFace, ReadsWindowsBitmapFontsOnly)
{
    // Reads a bitmap font from the Wine fonts folder, so the test needs that file installed.
    const auto face = BitmapFontFace::Open(QStringLiteral("/usr/share/wine/fonts/sserife.fon"));
    ASSERT_TRUE(face);
    EXPECT_FALSE(face->FamilyName().isEmpty());
    ASSERT_FALSE(face->StrikeHeights().empty());
    // The CR LF pair counts as one line break, so two lines are drawn.
    const QImage text = face->RenderText(QStringLiteral("Abc\r\nxyz"), 13, {});
    EXPECT_EQ(text.height(), 2 * face->LineHeight(13));
    int inked = 0;
    for (int y = 0; y < text.height(); ++y)
        for (int x = 0; x < text.width(); ++x)
            inked += qAlpha(text.pixel(x, y)) == 255;
    // Only fully opaque pixels are counted; more than 20 shows that glyphs were actually drawn.
    EXPECT_GT(inked, 20);
    // Outline fonts, text files and missing files are not bitmap fonts.
    EXPECT_FALSE(BitmapFontFace::Open(QStringLiteral("/usr/share/wine/fonts/marlett.ttf")));
    EXPECT_FALSE(BitmapFontFace::Open(QStringLiteral("/etc/hostname")));
    EXPECT_FALSE(BitmapFontFace::Open(QStringLiteral("/nonexistent.fon")));
}

TEST(BitmapFontFace, StyleChangesThePixels)
{
    const auto face = BitmapFontFace::Open(QStringLiteral("/usr/share/wine/fonts/sserife.fon"));
    ASSERT_TRUE(face);
    const QImage plain = face->RenderText(QStringLiteral("Hello"), 13, {});
    BitmapFontFace::Style bold;
    bold.bold = true;
    BitmapFontFace::Style under;
    under.underline = true;
    // Bold widens the run, and underline must change the pixels.
    EXPECT_GT(face->RenderText(QStringLiteral("Hello"), 13, bold).width(), plain.width());
    EXPECT_NE(face->RenderText(QStringLiteral("Hello"), 13, under), plain);
}

TEST(BitmapFontFace, LinesWrapAtBlanksAndInsideLongWords)
{
    const auto face = BitmapFontFace::Open(QStringLiteral("/usr/share/wine/fonts/sserife.fon"));
    ASSERT_TRUE(face);
    const QString text =
        QStringLiteral("the quick brown fox jumps over\nAVeryLongWordThatCannotFitAnywhere");
    // The wrap width is the width of "the quick " with its trailing blank, so the first line
    // breaks right after that blank.
    const int wrap = face->TextSize(QStringLiteral("the quick "), 13).width();
    const auto lines = face->LayOut(text, 13, false, wrap);
    const QStringList paragraphs = text.split(QLatin1Char('\n'));
    QString joined;
    int previous = -1;
    for (const auto& line : lines) {
        // Each laid-out line refers into its paragraph by index, start and length. Joining the
        // lines with a newline between paragraphs must give back the text exactly.
        const QString part = paragraphs[line.paragraph].mid(line.first, line.count);
        if (line.paragraph != previous && previous >= 0)
            joined += QLatin1Char('\n');
        previous = line.paragraph;
        joined += part;
        // Blanks are trimmed before measuring, since a line may end in the blank it broke at.
        EXPECT_LE(face->TextSize(part.trimmed(), 13).width(), wrap) << part.toStdString();
    }
    EXPECT_EQ(joined, text) << "every character once, in order";
    // At least five lines are needed: the first paragraph takes several, and the long word must be
    // broken inside itself.
    ASSERT_GE(lines.size(), 5u);
    EXPECT_EQ(paragraphs[0].mid(lines[0].first, lines[0].count), QStringLiteral("the quick "))
        << "broken after a blank";
    EXPECT_EQ(face->TextSize(text, 13, false, wrap).height(),
              static_cast<int>(lines.size()) * face->LineHeight(13));
    EXPECT_EQ(face->LayOut(text, 13, false, 0).size(), 2u) << "no wrap width: paragraphs only";
}

TEST(BitmapFontFace, SizesPastTheLargestStrikeScaleByWholeMultiples)
{
    const auto face = BitmapFontFace::Open(QStringLiteral("/usr/share/wine/fonts/sserife.fon"));
    ASSERT_TRUE(face);
    const int largest = face->StrikeHeights().back();
    const int line = face->LineHeight(largest);
    EXPECT_EQ(face->LineHeight(2 * largest), 2 * line);
    // Only whole multiples of the largest strike are used, so one pixel more than twice it gives
    // the same line height as twice.
    EXPECT_EQ(face->LineHeight(2 * largest + 1), 2 * line) << "whole multiples only";
    EXPECT_EQ(face->LineHeight(3 * largest), 3 * line);
    const QImage once = face->RenderText(QStringLiteral("Hi"), largest, {});
    const QImage twice = face->RenderText(QStringLiteral("Hi"), 2 * largest, {});
    // Doubling makes each strike pixel a 2 by 2 block; the loop below checks the lower right pixel
    // of each block.
    EXPECT_EQ(twice.size(), once.size() * 2);
    EXPECT_EQ(qAlpha(twice.pixel(0, 0)), qAlpha(once.pixel(0, 0)));
    // Every pixel of the strike becomes a 2 x 2 block.
    for (int y = 0; y < once.height(); ++y)
        for (int x = 0; x < once.width(); ++x)
            ASSERT_EQ(qAlpha(twice.pixel(2 * x + 1, 2 * y + 1)), qAlpha(once.pixel(x, y)))
                << x << "," << y;
}

TEST(BitmapFontFace, DamagedFileWithHugeMetricsDrawsNothingHuge)
{
    // Found by the fuzz target: a file whose metrics asked for a 3.6 GB picture.
    const auto face = BitmapFontFace::Open(
        QStringLiteral(HUELET_SOURCE_DIR "/tests/fonts/data/huge-metrics.fon"));
    if (!face)
        return;  // refused outright is as good
    // Every strike must draw "Abc" within 16384 by 16384 pixels of area, and the product is taken
    // in 64 bits so it cannot overflow.
    for (int height : face->StrikeHeights()) {
        const QImage text = face->RenderText(QStringLiteral("Abc"), height, {});
        EXPECT_LE(qint64(text.width()) * text.height(), qint64(16384) * 16384);
    }
}
