/*
 * Keeps at most one snapshot window and opens or closes it on each Toggle. The dialog clears
 * m_open through the pointer it was given when it is destroyed, and the QPointer becomes null when
 * it is deleted.
 */
#include "snapshot/ui/DeskIconToggle.h"

#include "controls/ui/AnimateOutline.h"

namespace {

constexpr std::uint8_t kOutlineSteps = 20;

}  // namespace

// Both must hold: the flag and a live pointer.
DeskIconDialog* DeskIconToggle::OpenDialog() const { return m_open ? m_dialog.data() : nullptr; }

DeskIconDialog* DeskIconToggle::Toggle(QWidget* owner, const QRect& buttonRect,
                                       DeskIconDialog::OutlineAnimation animate)
{
    if (DeskIconDialog* open = OpenDialog()) {
        open->close();  // plays the outline back to the button
        return nullptr;
    }
    auto* dialog = new DeskIconDialog(&m_open, owner, buttonRect);
    m_dialog = dialog;
    // The opening outline is played before show, toward the frame geometry of the window not yet
    // shown.
    if (animate)
        animate(true, dialog->frameGeometry());
    else if (!buttonRect.isNull())
        AnimateOutline(buttonRect, dialog->frameGeometry(), kOutlineSteps);
    dialog->SetOutlineAnimation(std::move(animate));
    dialog->show();
    // Set after show; the destructor sets it back to 0.
    m_open = 1;
    return dialog;
}
