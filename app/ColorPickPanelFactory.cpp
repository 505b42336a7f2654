#include "app/MainDialog.h"
#include "app/PanelFactory.h"
#include "color/ui/ColorPickPanel.h"

QWidget* CreateColorPickPanel(CMainDialog* main)
{
    return new CColorPickPanel(main, main);
}
