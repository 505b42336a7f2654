/*
 * Pure helpers behind the zoomer window. Menu commands update a ZoomerSettings and report their
 * check state, and a placement rule decides where a new window opens. Per-tick rules decide
 * whether to draw and what to do with the menu bar. The source-rectangle and stretch functions
 * turn a screen grab into the magnified view. The menu helpers search kZoomItems before
 * kSpeedItems by id, so an id found in the zoom table never reaches the speed table.
 */
#include "color/core/ZoomerRules.h"

#include <algorithm>
#include <vector>

namespace {

const ZoomerItem* FindItem(std::span<const ZoomerItem> items, int id)
{
    for (const ZoomerItem& item : items)
        if (item.id == id)
            return &item;
    return nullptr;
}

// PtInRect: left and top edges inside, right and bottom edges outside.
bool PointInRect(QPoint p, const QRect& r)
{
    return p.x() >= r.x() && p.x() < r.x() + r.width() && p.y() >= r.y() &&
           p.y() < r.y() + r.height();
}

}  // namespace

const ZoomerItem* FindZoomItem(int id) { return FindItem(kZoomItems, id); }

const ZoomerItem* FindSpeedItem(int id) { return FindItem(kSpeedItems, id); }

bool ApplyZoomerCommand(ZoomerSettings& settings, int id)
{
    if (const ZoomerItem* zoom = FindZoomItem(id)) {
        // The chosen item becomes the checked one of its popup, replacing the previous check
        // there.
        settings.checkedZoomItem = id;
        settings.factor = zoom->value;
        return true;
    }
    if (const ZoomerItem* speed = FindSpeedItem(id)) {
        settings.checkedSpeedItem = id;
        settings.period = speed->value;
        return true;
    }
    return false;
}

bool IsZoomerItemChecked(const ZoomerSettings& settings, int id)
{
    // An item is checked when its id equals either stored checked item, so one zoom item and one
    // speed item show a check.
    return id == settings.checkedZoomItem || id == settings.checkedSpeedItem;
}

bool SavedRectFitsWorkArea(const QRect& saved, const QRect& workArea)
{
    // The corner is exclusive: a 100x50 frame at (0, 0) gives (100, 50), which must still lie
    // inside the area. So a frame reaching exactly the area's right or bottom edge does not fit.
    const QPoint bottomRight(saved.x() + saved.width(), saved.y() + saved.height());
    return PointInRect(saved.topLeft(), workArea) && PointInRect(bottomRight, workArea);
}

ZoomerPlacement PlaceZoomer(const QRect& saved, QSize frameSize, const QRect& workArea)
{
    if (SavedRectFitsWorkArea(saved, workArea))
        return {saved, true};
    // The work area's extent, not its right edge: where the area does not
    // start at 0, 0 the window is off the corner by the area's offset.
    const QPoint at(workArea.width() - frameSize.width() - kZoomerEdgeGap,
                    workArea.height() - frameSize.height() - kZoomerEdgeGap);
    return {QRect(at, frameSize), false};
}

bool ZoomerTickDraws(QPoint cursor, QPoint lastCursor, int period)
{
    // Live ticks draw even with the pointer still; other speeds draw only after the pointer has
    // moved.
    return period == kLivePeriod || cursor != lastCursor;
}

MenuBarChange ZoomerMenuBarChange(bool pointerInWindow, bool menuShown)
{
    // Outside and shown detaches, outside and hidden does nothing, inside and hidden attaches,
    // inside and shown does nothing.
    if (!pointerInWindow)
        return menuShown ? MenuBarChange::Detach : MenuBarChange::None;
    return menuShown ? MenuBarChange::None : MenuBarChange::Attach;
}

QSize ZoomerSourceSize(QSize client, int factor)
{
    // A zero or negative factor gives an empty size instead of a division by zero.
    if (factor <= 0)
        return {0, 0};
    return {client.width() / factor, client.height() / factor};
}

QRect ZoomerSourceRect(QPoint cursor, QSize client, int factor, QSize screen)
{
    const QSize size = ZoomerSourceSize(client, factor);
    // Client 400x300 at 4x gives 100x75. The pointer at (10, 1070) gives x = 10 - 50 = -40,
    // clamped to 0, and y = 1070 - 37 = 1033, which the bottom check on a 1080-high screen moves
    // to 1005.
    int x = cursor.x() - (size.width() >> 1);
    int y = cursor.y() - (size.height() >> 1);
    if (x < 0)
        x = 0;
    if (y < 0)
        y = 0;
    // These checks run after the low-edge clamps, so when the source is larger than the screen the
    // right and bottom edges win and x or y can turn negative.
    if (x + size.width() > screen.width())
        x = screen.width() - size.width();
    if (y + size.height() > screen.height())
        y = screen.height() - size.height();
    return {QPoint(x, y), size};
}

void StretchNearest(const QImage& source, QImage& target)
{
    const int sw = source.width();
    const int sh = source.height();
    const int tw = target.width();
    const int th = target.height();
    if (tw <= 0 || th <= 0)
        return;
    if (sw <= 0 || sh <= 0) {
        // A source with no pixels leaves the target all black.
        target.fill(0xFF000000u);
        return;
    }
    // thread_local keeps the column table's storage between calls, so each frame does not allocate
    // again.
    thread_local std::vector<int> columns;
    columns.resize(static_cast<std::size_t>(tw));
    for (int x = 0; x < tw; ++x)
        columns[static_cast<std::size_t>(x)] =
            static_cast<int>(static_cast<long long>(x) * sw / tw);
    const QRgb* previousIn = nullptr;
    const QRgb* previousOut = nullptr;
    for (int y = 0; y < th; ++y) {
        const auto* in = reinterpret_cast<const QRgb*>(
            source.constScanLine(static_cast<int>(static_cast<long long>(y) * sh / th)));
        auto* out = reinterpret_cast<QRgb*>(target.scanLine(y));
        // Rows of one block are equal: copy the finished row instead.
        if (in == previousIn) {
            // Target rows that map to the same source row are copied from the previous finished
            // row; for example, at 4x each source row fills four target rows.
            std::copy(previousOut, previousOut + tw, out);
            previousOut = out;
            continue;
        }
        for (int x = 0; x < tw; ++x)
            out[x] = in[columns[static_cast<std::size_t>(x)]];
        previousIn = in;
        previousOut = out;
    }
}
