/*
 * Tests the compositor window parsers on handcrafted input: sway get_tree JSON built with View and
 * Tree, Hyprland client and monitor lists, IPC framing, and cursor replies. Results are compared
 * as comma-separated ids, top-most first. The rectangle is added where a case expects exactly one
 * placed window. Malformed, cut-short or out-of-range input is expected to yield no windows at all
 * rather than a partial list.
 */
#include "platform/wayland/CompositorWindows.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

using compositor::WindowPlace;

namespace {

// A sway view as get_tree describes it (only the fields read).
std::string View(int id, int pid, int x, int y, int w, int h, bool visible = true,
                 int fullscreen = 0)
{
    // fullscreen_mode is written as an integer, and `visible` defaults to true.
    return "{\"id\":" + std::to_string(id) + ",\"type\":\"con\",\"pid\":" + std::to_string(pid) +
           ",\"visible\":" + (visible ? "true" : "false") +
           ",\"fullscreen_mode\":" + std::to_string(fullscreen) +
           ",\"rect\":{\"x\":" + std::to_string(x) + ",\"y\":" + std::to_string(y) +
           ",\"width\":" + std::to_string(w) + ",\"height\":" + std::to_string(h) +
           "},\"nodes\":[],\"floating_nodes\":[]}";
}

std::string Tree(const std::string& tiled, const std::string& floating = "")
{
    // Wraps the views in root, output and workspace nodes: tiled views go into the workspace's
    // nodes and floating ones into its floating_nodes. No expected id list contains the container
    // ids 1 to 3.
    return "{\"id\":1,\"type\":\"root\",\"nodes\":[{\"id\":2,\"type\":\"output\",\"nodes\":[{"
           "\"id\":3,\"type\":"
           "\"workspace\",\"nodes\":[" +
           tiled + "],\"floating_nodes\":[" + floating + "]}]}]}";
}

std::string Ids(const std::vector<WindowPlace>& windows)
{
    std::string out;
    for (const WindowPlace& w : windows)
        out += (out.empty() ? "" : ",") + std::to_string(w.id);
    return out;
}

// With the rectangle, for the one window a case expects.
std::string Placed(const std::vector<WindowPlace>& windows)
{
    // Any count other than one falls back to the plain id list, so a case expecting one placed
    // window fails with readable ids.
    if (windows.size() != 1)
        return Ids(windows);
    const QRect r = windows[0].rect;
    return std::to_string(windows[0].id) + "@" + std::to_string(r.x()) + "," +
           std::to_string(r.y()) + " " + std::to_string(r.width()) + "x" +
           std::to_string(r.height());
}

}  // namespace

TEST(CompositorWindows, SwayTreeStacksFullscreenFloatingTiled)
{
    struct Case {
        const char* what;
        std::string tree;
        const char* ids;
    } cases[] = {
        {"tiled side by side",
         Tree(View(10, 5, 0, 0, 640, 1024) + "," + View(11, 6, 640, 0, 640, 1024)), "11,10"},
        {"floating above tiled, the later one on top",
         Tree(View(10, 5, 0, 0, 1280, 1024),
              View(20, 7, 100, 100, 50, 50) + "," + View(21, 8, 120, 120, 50, 50)),
         "21,20,10"},
        {"fullscreen above all",
         Tree(View(10, 5, 0, 0, 640, 1024) + "," + View(11, 6, 0, 0, 1280, 1024, true, 1),
              View(20, 7, 100, 100, 50, 50)),
         "11,20,10"},
        {"hidden views left out",
         Tree(View(10, 5, 0, 0, 640, 1024, false) + "," + View(11, 6, 640, 0, 640, 1024)), "11"},
        {"a split container's views",
         Tree("{\"id\":9,\"type\":\"con\",\"rect\":{\"x\":0,\"y\":0,\"width\":10,\"height\":10},"
              "\"nodes\":[" +
              View(12, 5, 0, 0, 5, 10) + "]}"),
         "12"},
        {"not a tree", "[1,2]", ""},
        {"the title bar belongs to the frame",
         Tree("",
              "{\"id\":20,\"pid\":7,\"visible\":true,\"rect\":{\"x\":438,"
              "\"y\":362,\"width\":404,\"height\":302},\"deco_rect\":{\"x\":438,\"y\":337,"
              "\"width\":404,\"height\":25}}"),
         "20@438,337 404x327"},
        {"a stacked container's titles all above",
         Tree("{\"id\":9,\"layout\":\"stacked\",\"nodes\":[" +
              std::string(
                  "{\"id\":12,\"pid\":5,\"visible\":true,\"rect\":{\"x\":0,\"y\":50,\"width\":640,"
                  "\"height\":974},\"deco_rect\":{\"x\":0,\"y\":0,\"width\":640,\"height\":25}},") +
              View(13, 5, 0, 50, 640, 974, false) + "]}"),
         "12@0,0 640x1024"},
        {"not JSON", "i3-ipc", ""},
        {"cut short", Tree(View(10, 5, 0, 0, 640, 1024)).substr(0, 90), ""},
        {"no rectangle", Tree("{\"id\":10,\"pid\":5,\"visible\":true}"), ""},
        {"empty rectangle", Tree(View(10, 5, 0, 0, 0, 1024)), ""},
        {"rectangle as text",
         Tree("{\"id\":10,\"pid\":5,\"visible\":true,\"rect\":{\"x\":\"0\",\"y\":0,\"width\":9,"
              "\"height\":9}}"),
         ""},
        {"fractional and absurd rectangles",
         Tree("{\"id\":10,\"pid\":5,\"visible\":true,\"rect\":{\"x\":0.5,\"y\":0,\"width\":9,"
              "\"height\":9}}," +
              View(11, 5, 0, 0, 1 << 20, 9) + "," + View(12, 5, -2000000, 0, 9, 9)),
         ""},
    };
    // The expected order puts fullscreen views first, then floating ones with the later sibling on
    // top, then tiled ones with later siblings first, e.g. "11,20,10". Odd numbers are refused:
    // fractional x 0.5, width 1 << 20 and x -2000000 each leave nothing.
    for (const Case& c : cases) {
        const auto windows = compositor::SwayWindows(QByteArray::fromStdString(c.tree));
        // A '@' in the expected string selects the placed form. For the frame case, the title bar
        // at y 337 plus height 25 + 302 gives 438,337 404x327. In the stacked case the titles
        // start at y 0, and 50 + 974 gives height 1024, while the hidden sibling 13 drops out.
        EXPECT_EQ(std::strchr(c.ids, '@') ? Placed(windows) : Ids(windows), c.ids) << c.what;
    }
}

TEST(CompositorWindows, SwayViewsBehindOurOwnFullScreenWindowCount)
{
    // Our frozen picture (pid 99) full screen over a workspace: sway calls
    // the views under it hidden. A tabbed container shows its front child only.
    const std::string ours = View(30, 99, 0, 0, 1280, 1024, true, 1);
    // The focus list names 13 first, so 13 is the front tab; both views are marked hidden.
    const std::string tabs = "{\"id\":9,\"layout\":\"tabbed\",\"focus\":[13,12],\"nodes\":[" +
                             View(12, 5, 0, 0, 640, 1024, false) + "," +
                             View(13, 5, 0, 0, 640, 1024, false) + "]}";
    // `own` is the pid of our own window. With 99, hidden views beneath our fullscreen view count;
    // with 98 the same hidden views stay out.
    const struct Case {
        const char* what;
        std::string tree;
        std::int64_t own;
        const char* ids;
    } cases[] = {
        {"behind ours",
         Tree(View(10, 5, 0, 0, 640, 1024, false) + "," + ours, View(20, 7, 9, 9, 50, 50, false)),
         99, "30,20,10"},
        {"behind another's", Tree(View(10, 5, 0, 0, 640, 1024, false) + "," + ours), 98, "30"},
        {"a tab behind ours", Tree(tabs + "," + ours), 99, "30,13"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Ids(compositor::SwayWindows(QByteArray::fromStdString(c.tree), c.own)), c.ids)
            << c.what;
}

TEST(CompositorWindows, SwayTreeNestedBeyondReasonIsCutOff)
{
    std::string tree;
    // Two hundred containers, each nested in the next; the view at the bottom must not be reached,
    // so nesting is cut off at some depth below this.
    for (int i = 0; i < 200; ++i)
        tree += "{\"nodes\":[";
    tree += View(10, 5, 0, 0, 9, 9);
    for (int i = 0; i < 200; ++i)
        tree += "]}";
    EXPECT_EQ(Ids(compositor::SwayWindows(QByteArray::fromStdString(tree))), "");
}

TEST(CompositorWindows, HyprlandClientsOnShownWorkspaces)
{
    const QByteArray monitors = R"([{"activeWorkspace":{"id":1},"specialWorkspace":{"id":0}}])";
    const QByteArray clients = R"([
        {"address":"0xa1","mapped":true,"hidden":false,"at":[0,0],"size":[640,1024],"workspace":{"id":1},
         "floating":false,"fullscreen":false,"pid":5,"focusHistoryID":1},
        {"address":"0xa2","mapped":true,"hidden":false,"at":[100,100],"size":[50,50],"workspace":{"id":1},
         "floating":true,"fullscreen":0,"pid":6,"focusHistoryID":2},
        {"address":"0xa3","mapped":true,"hidden":false,"at":[0,0],"size":[50,50],"workspace":{"id":2},
         "floating":false,"pid":7},
        {"address":"0xa4","mapped":false,"hidden":false,"at":[0,0],"size":[50,50],"workspace":{"id":1},"pid":8},
        {"address":"0xa5","mapped":true,"hidden":false,"at":[0,0],"size":[1280,1024],"workspace":{"id":1},
         "fullscreen":true,"pid":9,"focusHistoryID":0},
        {"address":"0xa6","mapped":true,"at":[0],"size":[50,50],"workspace":{"id":1}}])";
    // The expected ids are 0xa5, 0xa2 and 0xa1 in decimal: the fullscreen client, then the
    // floating one, then the tiled one. 0xa3 is on workspace 2, which no monitor shows. 0xa4 is
    // unmapped, and 0xa6 has a one-element "at".
    EXPECT_EQ(Ids(compositor::HyprlandWindows(clients, monitors)), "165,162,161");
    // A monitor reply that is an object instead of a list, and an empty client reply, both yield
    // no windows.
    EXPECT_EQ(Ids(compositor::HyprlandWindows(clients, "{}")), "");
    EXPECT_EQ(Ids(compositor::HyprlandWindows("", monitors)), "");
}

TEST(CompositorWindows, TopWindowLooksThroughOurOwn)
{
    // The second field is what `own` is compared with; the third is the id expected back.
    const std::vector<WindowPlace> windows = {{QRect(100, 100, 50, 50), 42, 1},
                                              {QRect(0, 0, 1280, 1024), 7, 2}};
    struct Case {
        QPoint point;
        std::int64_t own;
        std::uint64_t id;
    } cases[] = {
        {{120, 120}, 1, 1}, {{120, 120}, 42, 2}, {{99, 120}, 42, 2},
        {{1280, 0}, 1, 0},  {{0, 0}, 7, 0},
    };
    // (120,120) hits window 1 unless its 42 is ours, in which case it looks through to window 2.
    // (99,120) lies left of window 1. (1280,0) is past the 0..1279 right edge of both. At (0,0)
    // with own 7 only our own window is there, so nothing is found.
    for (const Case& c : cases) {
        const auto found = compositor::TopWindowAt(windows, c.point, c.own);
        EXPECT_EQ(found ? found->id : 0, c.id) << c.point.x() << "," << c.point.y();
    }
}

TEST(CompositorWindows, IpcFraming)
{
    const QByteArray request = compositor::IpcMessage(compositor::kGetTree);
    // A request without a body is exactly the header, whose length field reads back as 0.
    ASSERT_EQ(request.size(), compositor::kHeaderSize);
    EXPECT_EQ(compositor::IpcReplyLength(request, compositor::kGetTree), 0u);
    EXPECT_EQ(
        compositor::IpcReplyLength(compositor::IpcMessage(compositor::kGetTree, "{}").left(14),
                                   compositor::kGetTree),
        2u);
    EXPECT_FALSE(compositor::IpcReplyLength(request, 0));  // another type
    EXPECT_FALSE(compositor::IpcReplyLength(request.left(13), compositor::kGetTree));  // cut short
    QByteArray wrongMagic = request;
    wrongMagic[0] = 'I';
    EXPECT_FALSE(compositor::IpcReplyLength(wrongMagic, compositor::kGetTree));
    QByteArray huge = request;
    // A length this large must be refused rather than waited for.
    huge[9] = char(0x7f);  // a length near 2 GiB
    EXPECT_FALSE(compositor::IpcReplyLength(huge, compositor::kGetTree));
}

TEST(CompositorWindows, HyprlandCursorPosition)
{
    struct Case {
        const char* reply;
        std::optional<QPoint> point;
    };
    const Case cases[] = {
        {R"({"x": 1913, "y": 540})", QPoint(1913, 540)},
        {R"({"x": -20.75, "y": 3.5})", QPoint(-21, 3)},
        {R"({"x": 5})", std::nullopt},
        {R"({"x": "5", "y": 6})", std::nullopt},
        {R"({"x": 1e300, "y": 6})", std::nullopt},
        {R"([1, 2])", std::nullopt},
        {"ok", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(compositor::HyprlandCursor(c.reply), c.point) << c.reply;
}
