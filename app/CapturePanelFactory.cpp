#include "app/MainDialog.h"
#include "app/PanelFactory.h"
#include "capture/ui/CapturePanel.h"

QWidget* CreateCapturePanel(CMainDialog* main)
{
    // The Zoomer and Desktop Icon buttons announce themselves through
    // zoomerRequested and deskIconRequested; their windows connect here.
    return new CCapturePanel(main, main);
}
