/*
 * Tests four pieces of colour code. The first is the colour history, kept newest first with
 * duplicates moved rather than repeated, capped at 100 and stored as comma-separated hex text. The
 * second is the settings functions that keep the sample size and the history in their own INI
 * sections beside keys already in the file. The last two are palette export with its extension
 * lookup, and the GIMP palette reader's acceptance, failing-line reports and limits. The final
 * test joins export, reader and history: a GPL export read back and re-added keeps its order.
 */
#include "color/core/ColorHistory.h"
#include "color/core/GimpPaletteReader.h"
#include "color/core/PaletteExport.h"
#include "color/core/PickSettings.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <vector>

namespace {

// kA prints as hex 123456 and rgb 18 52 86, kB as FF0080, and kC is black; the expected texts
// below are built from these.
constexpr Color kA = MakeColor(0x12, 0x34, 0x56), kB = MakeColor(255, 0, 128),
                kC = MakeColor(0, 0, 0);

TEST(ColorHistory, MostRecentFirstAndMovesToFront)
{
    ColorHistory history;
    history.Add(kA);
    history.Add(kB);
    history.Add(kC);
    EXPECT_EQ(history.Colors(), (std::vector<Color>{kC, kB, kA}));
    history.Add(kA);  // already held: moves, not repeated
    EXPECT_EQ(history.Colors(), (std::vector<Color>{kA, kC, kB}));
    history.Add(kA);
    EXPECT_EQ(history.Colors(), (std::vector<Color>{kA, kC, kB}));
    // Remove takes an index into the newest-first list: 1 is kC in {kA, kC, kB}. Once two colours
    // remain, index 2 is out of range and returns false.
    EXPECT_TRUE(history.Remove(1));
    EXPECT_FALSE(history.Remove(2));
    EXPECT_EQ(history.Colors(), (std::vector<Color>{kA, kB}));
    // AddAll treats its argument as already newest first, so {kC, kB} lands at the front in that
    // order and kB moves up from behind kA. Adding them one by one would instead put kB first.
    history.AddAll({kC, kB});
    EXPECT_EQ(history.Colors(), (std::vector<Color>{kC, kB, kA}));
}

TEST(ColorHistory, KeepsTheHundredNewest)
{
    ColorHistory history;
    // The reds 0 to 129 are all distinct, so the cap alone decides what stays: 129 down to 30.
    for (int k = 0; k < 130; ++k)
        history.Add(MakeColor(k, 0, 0));
    ASSERT_EQ(history.Colors().size(), 100u);
    EXPECT_EQ(history.Colors().front(), MakeColor(129, 0, 0));
    EXPECT_EQ(history.Colors().back(), MakeColor(30, 0, 0));
    // Re-adding the oldest moves it to the front, leaving the count at 100 and making 31 the new
    // oldest.
    history.Add(MakeColor(30, 0, 0));  // the oldest, moved: none dropped
    EXPECT_EQ(history.Colors().size(), 100u);
    EXPECT_EQ(history.Colors().back(), MakeColor(31, 0, 0));
}

TEST(ColorHistory, SettingsText)
{
    ColorHistory history;
    history.Add(kA);
    history.Add(kB);
    // Text is uppercase hex, newest first, joined by commas with no spaces.
    EXPECT_EQ(history.ToText(), "FF0080,123456");
    // In the next check, " ff0080 " is trimmed and read case-insensitively as kB. "zz" and the
    // five-digit "12345" are skipped, as is the empty field. The second FF0080 repeats kB and is
    // dropped, so the text order kB, kA, kC survives.
    EXPECT_EQ(ColorHistory::FromText(history.ToText()).Colors(), history.Colors());
    // What another hand wrote: bad entries passed over, repeats dropped.
    EXPECT_EQ(ColorHistory::FromText(" ff0080 ,zz,12345,123456,FF0080,,000000").Colors(),
              (std::vector<Color>{kB, kA, kC}));
    EXPECT_TRUE(ColorHistory::FromText("").Empty());
}

// Each test gets its own temporary directory, which is removed with the fixture. Bytes returns an
// empty array when the file cannot be opened.
class PickSettingsTest : public testing::Test {
protected:
    QString Path() const { return dir.path() + QStringLiteral("/Huelet.ini"); }
    QByteArray Bytes() const
    {
        QFile file(Path());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    QTemporaryDir dir;
};

TEST_F(PickSettingsTest, SectionsOfTheirOwnBesideTheDesignsKeys)
{
    QFile file(Path());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // A key from another section, written with CRLF endings, must come through the saves
    // untouched.
    file.write("[USERDEFCOLOR]\r\nCustom00=1193046\r\n");
    file.close();
    EXPECT_EQ(LoadSampleSize(Path()), 1);
    EXPECT_TRUE(LoadColorHistory(Path()).Empty());
    // 4 is refused and leaves the stored 7 in place, as the load below shows.
    EXPECT_TRUE(SaveSampleSize(Path(), 7));
    EXPECT_FALSE(SaveSampleSize(Path(), 4));
    EXPECT_TRUE(RecordColor(Path(), kA));
    EXPECT_TRUE(RecordColor(Path(), kB));
    // RecordColor moves a repeated colour to the front just as Add does, so the history reads {kA,
    // kB}.
    EXPECT_TRUE(RecordColor(Path(), kA));
    EXPECT_EQ(LoadSampleSize(Path()), 7);
    EXPECT_EQ(LoadColorHistory(Path()).Colors(), (std::vector<Color>{kA, kB}));
    EXPECT_EQ(Bytes(), QByteArray("[USERDEFCOLOR]\r\nCustom00=1193046\r\n[PickSample]\r\nSize=7\r\n"
                                  "[ColorHistory]\r\nColors=123456,FF0080\r\n"));
}

// Here the file uses bare LF endings. None of these values is taken, so every load falls back to
// 1.
TEST_F(PickSettingsTest, KeptSampleSizeThatIsNoneReadsAsOnePixel)
{
    for (const char* size : {"4", "13", "263", "-3", "x"}) {
        QFile file(Path());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(QByteArray("[PickSample]\nSize=") + size + "\n");
        file.close();
        EXPECT_EQ(LoadSampleSize(Path()), 1) << size;
    }
}

const std::vector<Color> kThree = {kA, kB, kC};

TEST(PaletteExport, FilesAsOtherProgramsReadThem)
{
    // GPL rows right-align each channel to width 3 (18 becomes " 18"), then a tab and the hex.
    EXPECT_EQ(WritePalette(PaletteFormat::Gpl, kThree),
              "GIMP Palette\nName: Huelet history\nColumns: 8\n#\n"
              " 18  52  86\t#123456\n255   0 128\t#FF0080\n  0   0   0\t#000000\n");
    EXPECT_EQ(
        WritePalette(PaletteFormat::Css, kThree),
        ":root {\n  --huelet-1: #123456;\n  --huelet-2: #FF0080;\n  --huelet-3: #000000;\n}\n");
    EXPECT_EQ(WritePalette(PaletteFormat::Txt, kThree), "#123456\n#FF0080\n#000000\n");
    EXPECT_EQ(
        WritePalette(PaletteFormat::Json, {kA, kC}),
        "[\n  {\"hex\": \"#123456\", \"rgb\": [18, 52, 86], \"oklch\": [0.3192, 0.0725, 251.17]},\n"
        "  {\"hex\": \"#000000\", \"rgb\": [0, 0, 0], \"oklch\": [0.0000, 0.0000, 0]}\n]\n");
    // An empty list still gives the format's full wrapper.
    EXPECT_EQ(WritePalette(PaletteFormat::Json, {}), "[]\n");
    EXPECT_EQ(WritePalette(PaletteFormat::Css, {}), ":root {\n}\n");
}

// Only the last extension of the final path component counts, matched case-insensitively. A name
// with no dot, a dot only in a directory name, or a trailing dot gives no format.
TEST(PaletteExport, FormatByExtension)
{
    struct Case {
        const char* path;
        std::optional<PaletteFormat> format;
    } cases[] = {
        {"a.gpl", PaletteFormat::Gpl},     {"/x/b.CSS", PaletteFormat::Css},
        {"c.tar.txt", PaletteFormat::Txt}, {"d.Json", PaletteFormat::Json},
        {"e.png", std::nullopt},           {"gpl", std::nullopt},
        {"dir.gpl/file", std::nullopt},    {"f.", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PaletteFormatFor(c.path), c.format) << c.path;
    EXPECT_EQ(PaletteExtensionList(), ".gpl, .css, .txt, .json");
}

TEST(GimpPaletteReader, ReadsWhatGimpReads)
{
    // The reader accepts CRLF endings, Name and Columns headers, comments, blank and
    // whitespace-only lines, tabs or runs of spaces between channels, and a name after the third
    // number.
    const GimpPaletteRead read = ReadGimpPalette(
        "GIMP Palette\r\nName: Mine\r\nColumns: 4\r\n# a comment\r\n\r\n"
        "255 0 128\tPink\r\n  18\t52  86\r\n   \r\n0 0 0 Black with a name\r\n");
    ASSERT_TRUE(read.Ok()) << read.badLine << ": " << read.problem;
    EXPECT_EQ(read.colors, (std::vector<Color>{kB, kA, kC}));
    // A header with no colours is a valid, empty palette.
    EXPECT_TRUE(ReadGimpPalette("GIMP Palette").Ok());
}

// Literals taken whole, NUL bytes included.
template <std::size_t N>
std::string Text(const char (&literal)[N])
{
    // N - 1 drops only the literal's terminating NUL, so an embedded "\0" reaches the reader.
    // Building from a bare char pointer would stop at that byte.
    return std::string(literal, N - 1);
}

TEST(GimpPaletteReader, DamagedLineIsNamed)
{
    struct Case {
        std::string text;
        int line;
    } cases[] = {
        {Text(""), 1},
        {Text("JASC-PAL\n1 2 3\n"), 1},
        {Text("GIMP Palette\n1 2 3\n1 2\n"), 3},
        {Text("GIMP Palette\n1 2 256\n"), 2},
        {Text("GIMP Palette\n#\n1 -2 3\n"), 3},
        {Text("GIMP Palette\n1 2 3x\n"), 2},
        {Text("GIMP Palette\nred 2 3\n"), 2},
        {Text("GIMP Palette\n1 2 3\nName\n"), 3},
        {Text("GIMP Palette\n1 2 3 \0\n"), 2},
    };
    for (const Case& c : cases) {
        const GimpPaletteRead read = ReadGimpPalette(c.text);
        EXPECT_EQ(read.badLine, c.line) << c.text;
        EXPECT_FALSE(read.problem.empty()) << c.text;
        EXPECT_TRUE(read.colors.empty()) << c.text;
    }
}

TEST(GimpPaletteReader, Bounded)
{
    std::string text = "GIMP Palette\n";
    // The header plus these rows make exactly kMaxPaletteLines lines. One more row fails at line
    // kMaxPaletteLines + 1.
    for (int k = 1; k < kMaxPaletteLines; ++k)
        text += "1 2 3\n";
    EXPECT_TRUE(ReadGimpPalette(text).Ok());
    EXPECT_EQ(ReadGimpPalette(text + "1 2 3\n").badLine, kMaxPaletteLines + 1);
    EXPECT_FALSE(ReadGimpPalette(std::string(kMaxPaletteBytes + 1, '#')).Ok());
}

TEST(GimpPaletteReader, ExportReadsBackInItsOrder)
{
    ColorHistory history;
    // The red channel k * 2 keeps all 100 colours distinct, so none merges and the history holds
    // every one.
    for (int k = 0; k < 100; ++k)
        history.Add(MakeColor(k * 2, 255 - k, k * 37 % 256));
    const GimpPaletteRead read =
        ReadGimpPalette(WritePalette(PaletteFormat::Gpl, history.Colors()));
    ASSERT_TRUE(read.Ok());
    ColorHistory imported;
    imported.AddAll(read.colors);
    EXPECT_EQ(imported.Colors(), history.Colors());
}

}  // namespace
