// The desktop managers' own position files, read and written without a
// desktop running.
#include "snapshot/hook/PcmanfmItems.h"
#include "snapshot/hook/XfdesktopItems.h"

#include <gtest/gtest.h>

using namespace deskhook;

namespace {

// The [*] group holds desktop settings rather than an icon, brackets inside a group name are
// escaped with a backslash, and "no position.txt" has an x but no y.
const char kPcmanfm[] =
    "[*]\n"
    "wallpaper_mode=color\n"
    "desktop_bg=#336699\n"
    "\n"
    "[br\\[ack\\]et.txt]\n"
    "x=740\n"
    "y=158\n"
    "\n"
    "[file one.txt]\n"
    "x=540\n"
    "y=464\n"
    "\n"
    "[no position.txt]\n"
    "x=1\n";

TEST(PcmanfmItems, ReadsIconGroupsAndUndoesEscapes)
{
    const std::vector<DeskIconRecord> want = {{"br[ack]et.txt", 740, 158},
                                              {"file one.txt", 540, 464}};
    // Groups come back in file order with their escapes undone; the [*] group and the group
    // lacking a y give no record.
    EXPECT_EQ(ReadPcmanfmItems(kPcmanfm), want);
}

TEST(PcmanfmItems, PlacesKnownAndNewIconsKeepingTheRest)
{
    int skipped = 0;
    // "br[ack]et.txt" already has a group, yet its name holds brackets, which PcmanfmCanName
    // rejects, so it is left out like "line\nbreak".
    const std::string out = PlacePcmanfmItems(kPcmanfm,
                                              {{"file one.txt", 20, 30},
                                               {"été ü.txt", 5, 6},
                                               {"br[ack]et.txt", 1, 1},
                                               {"line\nbreak", 2, 2}},
                                              &skipped);
    // The two skipped names are the bracketed one and the one with a line break; the accented name
    // is accepted.
    EXPECT_EQ(skipped, 2);
    // A known group gets its x and y rewritten in place, every other group stays as it was (the
    // partial one too), and a new icon is appended after a blank line.
    EXPECT_EQ(out,
              "[*]\n"
              "wallpaper_mode=color\n"
              "desktop_bg=#336699\n"
              "\n"
              "[br\\[ack\\]et.txt]\n"
              "x=740\n"
              "y=158\n"
              "\n"
              "[file one.txt]\n"
              "x=20\n"
              "y=30\n"
              "\n"
              "[no position.txt]\n"
              "x=1\n"
              "\n"
              "[été ü.txt]\n"
              "x=5\n"
              "y=6\n");
    const std::vector<DeskIconRecord> back = {
        {"br[ack]et.txt", 740, 158}, {"file one.txt", 20, 30}, {"été ü.txt", 5, 6}};
    // Reading the written text back gives the placed positions, which proves the output parses.
    EXPECT_EQ(ReadPcmanfmItems(out), back);
}

TEST(PcmanfmItems, NamesAGroupHeaderCannotCarry)
{
    const struct {
        const char* name;
        bool ok;
    } cases[] = {{"a b.txt", true}, {"été", true},        {"", false},
                 {"*", false},      {"a[b", false},       {"a]b", false},
                 {"a\\b", false},   {"tab\there", false}, {"del\x7f", false}};
    for (const auto& c : cases)
        EXPECT_EQ(PcmanfmCanName(c.name), c.ok) << c.name;
}

// Desktop files are keyed by absolute path, special icons such as Trash by a bare name, with row
// and col per group.
const char kXfdesktop[] =
    "[xfdesktop-version-4.10.3+-rcfile_format]\n"
    "4.10.3+=true\n"
    "\n"
    "[/home/u/Desktop/été ü.txt]\n"
    "row=3\n"
    "col=0\n"
    "\n"
    "[Trash]\n"
    "row=0\n"
    "col=0\n";

TEST(XfdesktopItems, ReadsCellsWithNamesRelativeToTheDesktop)
{
    // Paths under the given desktop folder become relative names; a record takes col as x and row
    // as y, so row=3 col=0 gives (0, 3).
    const std::vector<DeskIconRecord> want = {{"été ü.txt", 0, 3}, {"Trash", 0, 0}};
    EXPECT_EQ(ReadXfdesktopItems(kXfdesktop, "/home/u/Desktop"), want);
}

TEST(XfdesktopItems, PlacesFilesAndSpecialIconsSkipsMissingOnes)
{
    PlacementCounts counts;
    const auto exists = [](const std::string& name) {
        return name == "été ü.txt" || name == "new one";
    };
    // Trash passes without the exists check, "gone.txt" fails it and counts as missing, and "new
    // one" is added.
    const std::string out = PlaceXfdesktopItems(
        kXfdesktop, {{"été ü.txt", 4, 5}, {"Trash", 2, 1}, {"gone.txt", 1, 1}, {"new one", 6, 7}},
        "/home/u/Desktop", exists, counts);
    EXPECT_EQ(counts.placed, 3);
    EXPECT_EQ(counts.missing, 1);
    const std::vector<DeskIconRecord> want = {
        {"été ü.txt", 4, 5}, {"Trash", 2, 1}, {"new one", 6, 7}};
    EXPECT_EQ(ReadXfdesktopItems(out, "/home/u/Desktop"), want);
    // The version group ahead of the icon groups survives the rewrite unchanged.
    EXPECT_NE(out.find("[xfdesktop-version-4.10.3+-rcfile_format]\n4.10.3+=true\n"),
              std::string::npos);
}

}  // namespace
