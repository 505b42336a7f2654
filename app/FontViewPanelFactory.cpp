#include "app/PanelFactory.h"

QWidget* CreateFontViewPanel(CMainDialog* main)
{
    return CreatePlaceholderPanel(main, "fontview");
}
