/*
 * Converts rectangles to exclusive-edge form, splits the move between two into equal truncated
 * steps, and flashes each step on screen with an inverting outline that a second draw erases.
 */
#include "controls/ui/AnimateOutline.h"

#include "platform/ScreenAccess.h"

OutlineRect ToOutlineRect(const QRect& rect)
{
    // QRect's right() is inclusive, so the exclusive edge is left plus width.
    return {rect.left(), rect.top(), rect.left() + rect.width(), rect.top() + rect.height()};
}

QRect ToQRect(const OutlineRect& rect)
{
    return QRect(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
}

std::vector<OutlineRect> OutlineFrames(const OutlineRect& from, const OutlineRect& to,
                                       std::uint8_t steps)
{
    // With 20 steps and a left edge going from 0 to 45, each frame moves 2, so the last stops at
    // 40.
    const int n = steps == 0 ? 1 : steps;
    // C++ integer division truncates toward zero, as the animation wants.
    const OutlineRect delta{(to.left - from.left) / n, (to.top - from.top) / n,
                            (to.right - from.right) / n, (to.bottom - from.bottom) / n};
    std::vector<OutlineRect> frames;
    frames.reserve(static_cast<std::size_t>(n));
    OutlineRect frame = from;
    for (int i = 0; i < n; ++i) {
        frame.left += delta.left;
        frame.top += delta.top;
        frame.right += delta.right;
        frame.bottom += delta.bottom;
        frames.push_back(frame);
    }
    return frames;
}

void AnimateOutline(const OutlineRect& from, const OutlineRect& to, std::uint8_t steps)
{
    ScreenAccess& screen = Screen();
    for (const OutlineRect& frame : OutlineFrames(from, to, steps)) {
        // normalized() gives a positive width and height even if a frame's edges come out
        // reversed.
        const QRect rect = ToQRect(frame).normalized();
        screen.InvertOutline(rect, 1);
        Pause(10);
        screen.InvertOutline(rect, 1);
    }
    screen.Flush();
}

void AnimateOutline(const QRect& from, const QRect& to, std::uint8_t steps)
{
    // Window places are Qt's; the outline is drawn on the screen's own pixels.
    const ScreenLayout layout = CurrentScreenLayout();
    AnimateOutline(ToOutlineRect(layout.ToDeviceRect(from)), ToOutlineRect(layout.ToDeviceRect(to)),
                   steps);
}
