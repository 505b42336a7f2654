#include "app/MainDialog.h"
#include "app/PanelFactory.h"
#include "fonts/ui/FontViewPanel.h"

ToolPanel* CreateFontViewPanel(CMainDialog& main)
{
    auto* panel = new CFontViewPanel(&main);
    QObject::connect(panel, &CFontViewPanel::fontInfoLineShown, &main, &CMainDialog::ShowFontInfoLine);
    QObject::connect(panel, &CFontViewPanel::fontNameText, &main, &CMainDialog::SetFontNameText);
    QObject::connect(panel, &CFontViewPanel::fontStyleIndicator, &main, &CMainDialog::SetFontStyleIndicator);
    QObject::connect(&main, &CMainDialog::printQualityChanged, panel, [panel](int index) {
        panel->SetPrintQuality(index);
        panel->UpdatePreviewFont();
    });
    // The first sample is drawn in the quality the menu already shows.
    panel->SetPrintQuality(main.PrintQualityIndex());
    panel->OnInitDialog();
    return panel;
}
