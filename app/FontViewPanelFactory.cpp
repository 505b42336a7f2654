#include "app/MainDialog.h"
#include "app/PanelFactory.h"
#include "fonts/ui/FontViewPanel.h"

QWidget* CreateFontViewPanel(CMainDialog* main)
{
    auto* panel = new CFontViewPanel(main);
    QObject::connect(panel, &CFontViewPanel::fontInfoLineShown, main, &CMainDialog::ShowFontInfoLine);
    QObject::connect(panel, &CFontViewPanel::fontNameText, main, &CMainDialog::SetFontNameText);
    QObject::connect(panel, &CFontViewPanel::fontStyleIndicator, main, &CMainDialog::SetFontStyleIndicator);
    panel->OnInitDialog();
    return panel;
}
