#pragma once
#include <QPointer>
#include <QRect>

#include "snapshot/ui/DeskIconDialog.h"

class QWidget;

// What the capture panel's Desktop Icon button does (the tray's Snap Desktop
// item presses that button), and the window it keeps while open. Made by the
// main window and kept while it lives, so it outlives the window.
class DeskIconToggle {
public:
    DeskIconToggle() = default;
    DeskIconToggle(const DeskIconToggle&) = delete;
    DeskIconToggle& operator=(const DeskIconToggle&) = delete;

    // Opens the snapshot window with the outline travelling from `buttonRect`
    // (screen coordinates) to the window, or, when it is open, plays the
    // outline back to the button and closes it. `owner` is the window's
    // parent; `animate` (when given) plays the outline instead, as the capture
    // panel's AnimateDeskIconOutline does. Returns the window when one is
    // open afterwards.
    DeskIconDialog* Toggle(QWidget* owner, const QRect& buttonRect,
                           DeskIconDialog::OutlineAnimation animate = {});
    // The open snapshot window, or null.
    DeskIconDialog* OpenDialog() const;

private:
    int m_open = 0;  // the window clears it as it goes
    QPointer<DeskIconDialog> m_dialog;
};
