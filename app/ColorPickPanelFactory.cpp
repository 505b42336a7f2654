#include "app/MainDialog.h"
#include "app/PanelFactory.h"
#include "color/ui/ColorPickPanel.h"

QWidget* CreateColorPickPanel(CMainDialog* main)
{
    auto* panel = new CColorPickPanel(main);
    QObject::connect(panel, &CColorPickPanel::colorChanged, main, &CMainDialog::ShowColor);
    QObject::connect(panel, &CColorPickPanel::codeLineShown, main, &CMainDialog::ShowColorCodeLine);
    panel->OnInitDialog();
    return panel;
}
