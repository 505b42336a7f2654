#include "app/MainDialog.h"
#include "app/PanelFactory.h"
#include "capture/ui/CapturePanel.h"
#include "color/ui/ZoomerDialog.h"

QWidget* CreateCapturePanel(CMainDialog* main)
{
    // The Zoomer and Desktop Icon buttons announce themselves through
    // zoomerRequested and deskIconRequested; their windows connect here.
    auto* panel = new CCapturePanel(main, main);
    QObject::connect(panel, &CCapturePanel::zoomerRequested, panel,
                     [panel](QRect buttonRect) { ToggleZoomer(panel, buttonRect); });
    return panel;
}
