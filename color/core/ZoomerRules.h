#pragma once
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QSize>

#include <span>

// The zoomer's arithmetic without a window: its menu items, the settings that
// outlive one zoomer window, where a window opens, which part of the screen
// one tick magnifies and how it is stretched.

// Commands of the zoomer's menu.
enum ZoomerCommand : int {
    ID_ZOOM_2X = 32792,
    ID_ZOOM_3X = 32793,
    ID_ZOOM_4X = 32794,
    ID_ZOOM_5X = 32795,
    ID_ZOOM_8X = 32796,
    ID_ZOOM_12X = 32797,
    ID_ZOOM_16X = 32798,
    ID_SPEED_FAST = 32799,
    ID_SPEED_NORMAL = 32800,
    ID_SPEED_SLOW = 32801,
    ID_SPEED_LIVE = 32802,
};

// One item of the Zoom or Speed popup and what choosing it sets: the factor
// for a zoom item, the timer period in milliseconds for a speed item. The
// zoomer's menu is built from these two tables.
struct ZoomerItem {
    int id;
    const char* text;
    int value;
    bool lineAbove = false;  // the popup draws a separator above the item
};

inline constexpr ZoomerItem kZoomItems[] = {
    {ID_ZOOM_2X, "2x", 2},    {ID_ZOOM_3X, "3x", 3}, {ID_ZOOM_4X, "4x", 4},
    {ID_ZOOM_5X, "5x", 5},    {ID_ZOOM_8X, "8x", 8}, {ID_ZOOM_12X, "12x", 12},
    {ID_ZOOM_16X, "16x", 16},
};
inline constexpr ZoomerItem kSpeedItems[] = {
    {ID_SPEED_FAST, "Fast", 15},
    {ID_SPEED_NORMAL, "Normal", 30},
    {ID_SPEED_SLOW, "Slow", 60},
    {ID_SPEED_LIVE, "Live", 10, true},
};
// The Live period is also what makes a tick draw with the pointer still.
inline constexpr int kLivePeriod = 10;
// Gap between a zoomer opened at its default place and the work area's
// bottom-right corner.
inline constexpr int kZoomerEdgeGap = 5;

// What the zoomer remembers for the whole run (never written to the
// settings file). A new zoomer window starts from it.
struct ZoomerSettings {
    int factor = 4;
    int period = 30;
    int checkedZoomItem = ID_ZOOM_4X;
    int checkedSpeedItem = ID_SPEED_NORMAL;
    // The last zoomer window's frame on screen; right and bottom at -500 too,
    // so it fits no work area until a window has closed.
    QRect savedRect{QPoint(-500, -500), QSize(0, 0)};
};

// The item `id` of the zoomer's menu, or null.
const ZoomerItem* FindZoomItem(int id);
const ZoomerItem* FindSpeedItem(int id);
// Choosing item `id`: a zoom item sets the factor, a speed item the period;
// either becomes the checked item of its popup. False for any other id.
bool ApplyZoomerCommand(ZoomerSettings& settings, int id);
// Whether item `id` shows a check mark.
bool IsZoomerItemChecked(const ZoomerSettings& settings, int id);

// Where a new zoomer window goes: the saved frame when its top-left corner
// and its (exclusive) bottom-right corner both lie in the work area, counting
// the area's left and top edges in and its right and bottom edges out;
// otherwise `frameSize` at the default place. `keepsSavedSize` tells which.
struct ZoomerPlacement {
    QRect frame;
    bool keepsSavedSize = false;
};
bool SavedRectFitsWorkArea(const QRect& saved, const QRect& workArea);
ZoomerPlacement PlaceZoomer(const QRect& saved, QSize frameSize, const QRect& workArea);

// Whether a tick draws: always in Live, otherwise only when the pointer moved.
bool ZoomerTickDraws(QPoint cursor, QPoint lastCursor, int period);

// What a tick does with the menu bar: it comes when the pointer is in the
// window and the bar is not there yet, and goes whenever the pointer is
// outside.
enum class MenuBarChange { None, Attach, Detach };
MenuBarChange ZoomerMenuBarChange(bool pointerInWindow, bool menuShown);

// The screen area one tick magnifies into a client area of `client`: the
// client size divided by the factor (integer division), round the pointer,
// shifted back onto a `screen`-sized screen where it would stick out.
QSize ZoomerSourceSize(QSize client, int factor);
QRect ZoomerSourceRect(QPoint cursor, QSize client, int factor, QSize screen);

// Stretches `source` over `target` (already sized) by nearest neighbour: the
// target pixel x shows source pixel x * sourceWidth / targetWidth, so each
// screen pixel becomes a solid block. Both images are Format_RGB32.
void StretchNearest(const QImage& source, QImage& target);
