/*
 * Turns replies from sway and Hyprland into lists of windows ordered topmost first, and frames and
 * checks sway's IPC messages and Hyprland's cursor reply. Every number read from JSON passes
 * through Whole, so a fraction, an infinity or an out-of-range value makes a window drop out or a
 * field fall to 0, never overflow an int. For sway, CollectSway walks the tree recursively up to
 * kMaxDepth and sorts views into a Stack's three classes. For Hyprland, clients are filtered to
 * the workspaces the monitors show and then stable-sorted by class and recency. Both lists end in
 * Numbered, and TopWindowAt scans that order.
 */
#include "platform/wayland/CompositorWindows.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <set>

namespace compositor {
namespace {

// No desktop is this large or this deep; a reply that says so is not believed.
constexpr double kMaxCoordinate = 1 << 20;
// Largest width or height accepted for one window, in layout pixels.
constexpr double kMaxSide = 1 << 16;
// Bounds the recursion of CollectSway and HoldsOwnFullScreen so a deeply nested reply cannot
// exhaust the stack.
constexpr int kMaxDepth = 64;

// The largest int, so an id that passes Whole converts to int without overflow.
constexpr double kMaxId = 2147483647.0;

// A JSON number only if it is finite, whole and within [low, high]; for example 12.5, "12" or
// 1e300 all give nullopt.
std::optional<int> Whole(const QJsonValue& value, double low, double high)
{
    if (!value.isDouble())
        return std::nullopt;
    const double v = value.toDouble();
    // The range test comes before the cast, so static_cast<int> never sees a value outside
    // low..high.
    if (!std::isfinite(v) || v < low || v > high || v != std::floor(v))
        return std::nullopt;
    return static_cast<int>(v);
}

// Hyprland names a window by its address, "0x" and hex digits.
std::uint64_t Address(const QJsonValue& value)
{
    // "0x1a2b" gives 0x1a2b; a missing prefix, non-hex digits or a value beyond 64 bits leave ok
    // false and give 0, which Numbered later replaces.
    bool ok = false;
    const QString text = value.toString();
    const std::uint64_t address =
        text.startsWith(QLatin1String("0x")) ? text.mid(2).toULongLong(&ok, 16) : 0;
    return ok ? address : 0;
}

// Left and top may be negative, but width and height must be at least 1, so an empty or inverted
// rectangle is dropped.
std::optional<QRect> MakeRect(const QJsonValue& x, const QJsonValue& y, const QJsonValue& w,
                              const QJsonValue& h)
{
    const auto left = Whole(x, -kMaxCoordinate, kMaxCoordinate),
               top = Whole(y, -kMaxCoordinate, kMaxCoordinate);
    const auto width = Whole(w, 1, kMaxSide), height = Whole(h, 1, kMaxSide);
    if (!left || !top || !width || !height)
        return std::nullopt;
    return QRect(*left, *top, *width, *height);
}

// An absent or out-of-range pid gives 0, which TopWindowAt never treats as our own.
std::int64_t Pid(const QJsonValue& value)
{
    const auto pid = Whole(value, 0, 1 << 30);
    return pid ? *pid : 0;
}

// The windows of a tree in three stacking classes, each bottom to top.
struct Stack {
    std::vector<WindowPlace> fullscreen, floating, tiled;

    // Each class is reversed, so the last window pushed comes first within it; floating windows
    // pushed as A then B come out as B, A, after all full-screen ones and before all tiled ones.
    std::vector<WindowPlace> TopFirst() const
    {
        std::vector<WindowPlace> out;
        for (const auto* part : {&fullscreen, &floating, &tiled})
            out.insert(out.end(), part->rbegin(), part->rend());
        return out;
    }
};

// sway's "rect" leaves out the title bar ("deco_rect", as high as one
// title, or all the titles of a stacked container): the frame takes it back.
std::optional<QRect> SwayFrame(const QJsonObject& node, int titles)
{
    // With a rect at y 100, height 500, a deco_rect height of 20 and 3 stacked titles, the title
    // rows add 60, so the frame runs from y 40 with height 560.
    const QJsonObject r = node.value(QLatin1String("rect")).toObject();
    auto rect = MakeRect(r.value(QLatin1String("x")), r.value(QLatin1String("y")),
                         r.value(QLatin1String("width")), r.value(QLatin1String("height")));
    const auto title = Whole(
        node.value(QLatin1String("deco_rect")).toObject().value(QLatin1String("height")), 0, 1024);
    if (rect && title && *title > 0 && titles > 0 && titles <= 1024) {
        const int above = *title * titles;
        // The frame is grown only while it stays within the bounds MakeRect enforces; setTop moves
        // the top edge and keeps the bottom where it was.
        if (rect->top() - above >= -kMaxCoordinate && rect->height() + above <= kMaxSide)
            rect->setTop(rect->top() - above);
    }
    return rect;
}

// Whether a workspace shows a full-screen view of the process `ownPid`.
bool HoldsOwnFullScreen(const QJsonObject& node, std::int64_t ownPid, int depth)
{
    // With ownPid 0 (the default) nothing ever counts as hidden behind our own window.
    if (depth > kMaxDepth || ownPid <= 0)
        return false;
    if (node.contains(QLatin1String("pid")) && Pid(node.value(QLatin1String("pid"))) == ownPid &&
        node.value(QLatin1String("visible")).toBool() &&
        node.value(QLatin1String("fullscreen_mode")).toInt() != 0)
        return true;
    // Both tiled and floating children are searched, each one level deeper.
    for (const char* key : {"nodes", "floating_nodes"})
        for (const QJsonValue child : node.value(QLatin1String(key)).toArray())
            if (HoldsOwnFullScreen(child.toObject(), ownPid, depth + 1))
                return true;
    return false;
}

// A view hidden only because a full-screen window of ours (the frozen
// picture) covers its workspace counts as shown (`behindOwn`); in a tabbed
// or stacked container that holds only for the child in front.
struct SwayWalk {
    // Shared by every level of the recursion: the pid to look for and the stack that collects
    // views.
    std::int64_t ownPid;
    Stack& stack;
};

void CollectSway(const QJsonObject& node, bool floating, int titles, int depth, bool behindOwn,
                 SwayWalk& walk)
{
    if (depth > kMaxDepth)
        return;
    // Recomputed at each workspace, so one workspace's full-screen view of ours does not make
    // another workspace's views count as shown.
    if (node.value(QLatin1String("type")).toString() == QLatin1String("workspace"))
        behindOwn = HoldsOwnFullScreen(node, walk.ownPid, depth);
    // Views carry their process; containers holding views do not.
    if (node.contains(QLatin1String("pid")) &&
        (node.value(QLatin1String("visible")).toBool() || behindOwn)) {
        const auto rect = SwayFrame(node, titles);
        if (rect) {
            const auto id = Whole(node.value(QLatin1String("id")), 1, kMaxId);
            // Full screen wins over floating when a view is both; the push order follows the tree
            // order, which TopFirst treats as bottom to top.
            const bool full = node.value(QLatin1String("fullscreen_mode")).toInt() != 0;
            const WindowPlace place{*rect, Pid(node.value(QLatin1String("pid"))),
                                    id ? std::uint64_t(*id) : 0, full};
            (full       ? walk.stack.fullscreen
             : floating ? walk.stack.floating
                        : walk.stack.tiled)
                .push_back(place);
        }
    }
    const QJsonArray children = node.value(QLatin1String("nodes")).toArray();
    const QString layout = node.value(QLatin1String("layout")).toString();
    const bool stacked = layout == QLatin1String("stacked");
    const bool oneShown = stacked || layout == QLatin1String("tabbed");
    // The first id in "focus" names the child in front; a missing array gives an undefined value
    // that no child's id equals.
    const QJsonValue front = node.value(QLatin1String("focus")).toArray().first();
    // In a stacked container every child's title bar holds the titles of all siblings, so for 3
    // children each frame grows by 3 titles; the count is capped at 1024, the limit SwayFrame
    // accepts.
    const int childTitles =
        stacked ? static_cast<int>(std::min<qsizetype>(children.size(), 1024)) : 1;
    for (const QJsonValue child : children) {
        const QJsonObject c = child.toObject();
        // Children that sway marks visible are collected anyway; this only decides which hidden
        // ones count as behind our full-screen window.
        const bool shown = behindOwn && (!oneShown || c.value(QLatin1String("id")) == front);
        CollectSway(c, floating, childTitles, depth + 1, shown, walk);
    }
    // Floating children are always filed as floating with a single title, and they inherit
    // behindOwn without the front-child rule.
    for (const QJsonValue child : node.value(QLatin1String("floating_nodes")).toArray())
        CollectSway(child.toObject(), true, 1, depth + 1, behindOwn, walk);
}

// A window the compositor gave no id is known by its rectangle.
std::vector<WindowPlace> Numbered(std::vector<WindowPlace> windows)
{
    // The top bit keeps the made-up id nonzero and above any sway id, which Whole caps at 2^31-1;
    // each field is cut to 16 bits, so x = -10 enters as 0xFFF6.
    for (WindowPlace& w : windows)
        if (w.id == 0)
            w.id = (1ull << 63) | (std::uint64_t(std::uint16_t(w.rect.x())) << 48) |
                   (std::uint64_t(std::uint16_t(w.rect.y())) << 32) |
                   (std::uint64_t(std::uint16_t(w.rect.width())) << 16) |
                   std::uint16_t(w.rect.height());
    return windows;
}

}  // namespace

std::vector<WindowPlace> SwayWindows(const QByteArray& tree, std::int64_t ownPid)
{
    // An unparsable reply or one whose root is not an object gives no windows.
    const QJsonDocument document = QJsonDocument::fromJson(tree);
    if (!document.isObject())
        return {};
    Stack stack;
    SwayWalk walk{ownPid, stack};
    // The root starts as tiled, with one title row, at depth 0 and not behind our window.
    CollectSway(document.object(), false, 1, 0, false, walk);
    return Numbered(stack.TopFirst());
}

std::vector<WindowPlace> HyprlandWindows(const QByteArray& clients, const QByteArray& monitors)
{
    const QJsonDocument clientList = QJsonDocument::fromJson(clients);
    const QJsonDocument monitorList = QJsonDocument::fromJson(monitors);
    if (!clientList.isArray() || !monitorList.isArray())
        return {};
    // Workspace id 0 is never counted as shown.
    std::set<int> shown;  // the workspaces the monitors show
    for (const QJsonValue monitor : monitorList.array()) {
        for (const char* key : {"activeWorkspace", "specialWorkspace"}) {
            const auto id = Whole(
                monitor.toObject().value(QLatin1String(key)).toObject().value(QLatin1String("id")),
                -kMaxCoordinate, kMaxCoordinate);
            if (id && *id != 0)
                shown.insert(*id);
        }
    }
    struct Client {
        WindowPlace place;
        int recency;  // 0 focused last; clients without it keep their list order
        bool fullscreen, floating;
    };
    std::vector<Client> found;
    const QJsonArray list = clientList.array();
    for (qsizetype i = 0; i < list.size(); ++i) {
        const QJsonObject c = list.at(i).toObject();
        // Unmapped or hidden clients are skipped.
        if (!c.value(QLatin1String("mapped")).toBool() || c.value(QLatin1String("hidden")).toBool())
            continue;
        const auto workspace =
            Whole(c.value(QLatin1String("workspace")).toObject().value(QLatin1String("id")),
                  -kMaxCoordinate, kMaxCoordinate);
        if (!workspace || !shown.count(*workspace))
            continue;
        const QJsonArray at = c.value(QLatin1String("at")).toArray();
        const QJsonArray size = c.value(QLatin1String("size")).toArray();
        // "at" and "size" must each be a pair; anything else skips the client.
        if (at.size() != 2 || size.size() != 2)
            continue;
        const auto rect = MakeRect(at.at(0), at.at(1), size.at(0), size.at(1));
        if (!rect)
            continue;
        const QJsonValue full = c.value(QLatin1String("fullscreen"));
        // Without a valid focusHistoryID, a client's recency is the list size minus its index; in
        // a list of 3, the first gets 3 and the last gets 1, so later entries sort above earlier
        // ones.
        const auto history = Whole(c.value(QLatin1String("focusHistoryID")), 0, kMaxCoordinate);
        // "fullscreen" counts whether it arrives as true or as a nonzero mode number.
        const bool fullscreen = full.toBool() || full.toInt() != 0;
        found.push_back({{*rect, Pid(c.value(QLatin1String("pid"))),
                          Address(c.value(QLatin1String("address"))), fullscreen},
                         history ? *history : static_cast<int>(list.size() - i),
                         fullscreen,
                         c.value(QLatin1String("floating")).toBool()});
    }
    // Ranks 0 (full screen), 1 (floating) and 2 (tiled) come first, then lower recency;
    // stable_sort keeps the list order for equal keys.
    std::stable_sort(found.begin(), found.end(), [](const Client& a, const Client& b) {
        const int ra = a.fullscreen ? 0
                       : a.floating ? 1
                                    : 2,
                  rb = b.fullscreen ? 0
                       : b.floating ? 1
                                    : 2;
        return ra != rb ? ra < rb : a.recency < b.recency;
    });
    std::vector<WindowPlace> out;
    for (const Client& c : found)
        out.push_back(c.place);
    return Numbered(std::move(out));
}

std::optional<WindowPlace> TopWindowAt(const std::vector<WindowPlace>& windows, QPoint point,
                                       std::int64_t ownPid)
{
    // The first hit in topmost order wins; a window whose pid is 0 is never skipped as our own,
    // and with ownPid 0 no window is skipped.
    for (const WindowPlace& w : windows)
        if (w.rect.contains(point) && (w.pid == 0 || w.pid != ownPid))
            return w;
    return std::nullopt;
}

QByteArray IpcMessage(std::uint32_t type, const QByteArray& payload)
{
    // The 6 bytes of "i3-ipc" plus two 4-byte words make the 14-byte header (kHeaderSize); a
    // get_tree request with no payload is 14 bytes, with length 0 and type 4.
    QByteArray message("i3-ipc");
    const auto length = static_cast<std::uint32_t>(payload.size());
    message.append(reinterpret_cast<const char*>(&length), 4);
    message.append(reinterpret_cast<const char*>(&type), 4);
    return message + payload;
}

std::optional<std::uint32_t> IpcReplyLength(const QByteArray& header, std::uint32_t type)
{
    if (header.size() != kHeaderSize || !header.startsWith("i3-ipc"))
        return std::nullopt;
    // Reads a 32-bit word at a byte offset in the machine's order: the length at 6, the type at
    // 10.
    const auto word = [&header](int at) {
        char bytes[4] = {header.at(at), header.at(at + 1), header.at(at + 2), header.at(at + 3)};
        std::uint32_t value = 0;
        std::memcpy(&value, bytes, 4);
        return value;
    };
    const std::uint32_t length = word(6), replyType = word(10);
    // A reply of another type, or one longer than 64 MiB, gives nullopt, so the caller never reads
    // an unbounded payload.
    if (replyType != type || length > kMaxReplyBytes)
        return std::nullopt;
    return length;
}

std::optional<QPoint> HyprlandCursor(const QByteArray& reply)
{
    // A reply that is not a JSON object gives an empty object, whose missing x and y then give
    // nullopt.
    const QJsonObject position = QJsonDocument::fromJson(reply).object();
    const QJsonValue x = position.value(QLatin1String("x")), y = position.value(QLatin1String("y"));
    if (!x.isDouble() || !y.isDouble())
        return std::nullopt;
    // Fractions are floored, so 10.7 becomes 10 and -0.5 becomes -1; values beyond kMaxCoordinate
    // are refused before the int cast.
    const double px = std::floor(x.toDouble()), py = std::floor(y.toDouble());
    if (!std::isfinite(px) || !std::isfinite(py) || std::abs(px) > kMaxCoordinate ||
        std::abs(py) > kMaxCoordinate)
        return std::nullopt;
    return QPoint(static_cast<int>(px), static_cast<int>(py));
}

}  // namespace compositor
