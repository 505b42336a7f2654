/*
 * Makes the font panel, routes its info line, name and style signals to the main window, and keeps
 * its print quality in step with the menu.
 */
#include "app/MainDialog.h"
#include "app/PanelFactory.h"
#include "fonts/ui/FontViewPanel.h"

ToolPanel* CreateFontViewPanel(MainDialog& main)
{
    auto* panel = new FontViewPanel(&main);
    QObject::connect(panel, &FontViewPanel::fontInfoLineShown, &main,
                     &MainDialog::ShowFontInfoLine);
    QObject::connect(panel, &FontViewPanel::fontNameText, &main, &MainDialog::SetFontNameText);
    QObject::connect(panel, &FontViewPanel::fontStyleIndicator, &main,
                     &MainDialog::SetFontStyleIndicator);
    // The preview font is rebuilt after each quality change so that the sample uses it.
    QObject::connect(&main, &MainDialog::printQualityChanged, panel, [panel](int index) {
        panel->SetPrintQuality(index);
        panel->UpdatePreviewFont();
    });
    // The first sample is drawn in the quality the menu already shows.
    panel->SetPrintQuality(main.PrintQualityIndex());
    panel->SetUpControls();
    return panel;
}
