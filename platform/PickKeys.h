#pragma once
#include <QPoint>
#include <QRect>

#include <cstdint>

// What a key does while a pick is on, on every route: the arrows move the
// pick point, Return, Enter or Space picks it, Esc stops the pick.
enum class PickKey { None, Left, Right, Up, Down, Pick, Stop };

// From a Qt key code (Qt::Key).
PickKey PickKeyFromQt(int key);
// From a key symbol (X11's and xkbcommon's keysym), as the keymap of a
// Wayland keyboard names a key.
PickKey PickKeyFromKeysym(std::uint32_t keysym);

// The point one device pixel along an arrow (ten with Shift), kept inside
// `bounds`; the point itself for any other key.
QPoint StepPickPoint(QPoint point, PickKey key, bool shift, const QRect& bounds);
