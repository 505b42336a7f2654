#pragma once
#include <QRect>

#include "snapshot/ui/DeskIconDialog.h"

class CDeskIconDialog;
class QWidget;

// What the capture panel's Desktop Icon button does (the tray's Snap Desktop
// item presses that button): opens the snapshot window with the outline
// travelling from `buttonRect` (screen coordinates) to the window, or, when it
// is open, plays the outline back to the button and closes it. `owner` is the
// window's parent; `animate` (when given) plays the outline instead, as the
// capture panel's AnimateDeskIconOutline does. Returns the window when one is
// open afterwards.
CDeskIconDialog* ToggleDeskIconDialog(QWidget* owner, const QRect& buttonRect,
                                      CDeskIconDialog::OutlineAnimation animate = {});
// The open snapshot window, or null.
CDeskIconDialog* OpenDeskIconDialog();
