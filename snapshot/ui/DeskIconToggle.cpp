#include "snapshot/ui/DeskIconToggle.h"

#include "controls/ui/AnimateOutline.h"

#include <QPointer>

namespace {

constexpr std::uint8_t kOutlineSteps = 20;

// The open flag of the design's owner, and the window it guards.
int g_deskIconOpen = 0;
QPointer<CDeskIconDialog> g_deskIconDialog;

}  // namespace

CDeskIconDialog* OpenDeskIconDialog()
{
    return g_deskIconOpen ? g_deskIconDialog.data() : nullptr;
}

CDeskIconDialog* ToggleDeskIconDialog(QWidget* owner, const QRect& buttonRect,
                                      CDeskIconDialog::OutlineAnimation animate)
{
    if (CDeskIconDialog* open = OpenDeskIconDialog()) {
        open->close();  // plays the outline back to the button
        return nullptr;
    }
    auto* dialog = new CDeskIconDialog(&g_deskIconOpen, owner, buttonRect);
    g_deskIconDialog = dialog;
    if (animate)
        animate(true, dialog->frameGeometry());
    else if (!buttonRect.isNull())
        AnimateOutline(buttonRect, dialog->frameGeometry(), kOutlineSteps);
    dialog->SetOutlineAnimation(std::move(animate));
    dialog->show();
    g_deskIconOpen = 1;
    return dialog;
}
