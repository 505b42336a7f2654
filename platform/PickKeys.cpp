#include "platform/PickKeys.h"

#include <Qt>

#include <algorithm>

namespace {

struct KeyRow {
    int qt;
    std::uint32_t keysym;  // X11/keysymdef.h, xkbcommon-keysyms.h
    PickKey key;
};

// Main and keypad arrows share Qt codes. Qt lookup stops at the first matching row, so the keypad
// rows only matter for keysyms.
constexpr KeyRow kKeys[] = {
    {Qt::Key_Left, 0xFF51, PickKey::Left},   {Qt::Key_Right, 0xFF53, PickKey::Right},
    {Qt::Key_Up, 0xFF52, PickKey::Up},       {Qt::Key_Down, 0xFF54, PickKey::Down},
    {Qt::Key_Left, 0xFF96, PickKey::Left},   {Qt::Key_Right, 0xFF98, PickKey::Right},  // keypad
    {Qt::Key_Up, 0xFF97, PickKey::Up},       {Qt::Key_Down, 0xFF99, PickKey::Down},
    {Qt::Key_Return, 0xFF0D, PickKey::Pick}, {Qt::Key_Enter, 0xFF8D, PickKey::Pick},
    {Qt::Key_Space, 0x0020, PickKey::Pick},  {Qt::Key_Escape, 0xFF1B, PickKey::Stop},
};

constexpr int kShiftStep = 10;

}  // namespace

PickKey PickKeyFromQt(int key)
{
    // A linear scan that returns the first match.
    for (const KeyRow& row : kKeys)
        if (row.qt == key)
            return row.key;
    return PickKey::None;
}

PickKey PickKeyFromKeysym(std::uint32_t keysym)
{
    for (const KeyRow& row : kKeys)
        if (row.keysym == keysym)
            return row.key;
    return PickKey::None;
}

QPoint StepPickPoint(QPoint point, PickKey key, bool shift, const QRect& bounds)
{
    const int step = shift ? kShiftStep : 1;
    QPoint to = point;
    switch (key) {
    case PickKey::Left: to.rx() -= step; break;
    case PickKey::Right: to.rx() += step; break;
    case PickKey::Up: to.ry() -= step; break;
    case PickKey::Down: to.ry() += step; break;
    default: return point;
    }
    // Empty bounds leave the point unclamped.
    if (bounds.isEmpty())
        return to;
    // right() and bottom() are inclusive. For example, with bounds (0, 0, 1920, 1080), Shift+Right
    // from (1915, 5) gives 1925, which is clamped to 1919.
    return {std::clamp(to.x(), bounds.left(), bounds.right()),
            std::clamp(to.y(), bounds.top(), bounds.bottom())};
}
