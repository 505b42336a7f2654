#include "app/PanelFactory.h"

QWidget* CreateColorPickPanel(CMainDialog* main)
{
    return CreatePlaceholderPanel(main, "colorpick");
}
