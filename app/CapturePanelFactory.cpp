#include "app/PanelFactory.h"

QWidget* CreateCapturePanel(CMainDialog* main)
{
    return CreatePlaceholderPanel(main, "capture");
}
