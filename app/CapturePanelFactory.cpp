/*
 * Makes the capture panel and wires its Zoomer and Desktop Icon button signals to the main
 * window's toggles, which open or close their windows from the pressed button's rectangle.
 */
#include "app/MainDialog.h"
#include "app/PanelFactory.h"
#include "capture/ui/CapturePanel.h"
#include "color/ui/ZoomerDialog.h"
#include "snapshot/ui/DeskIconToggle.h"

ToolPanel* CreateCapturePanel(MainDialog& main)
{
    // The Zoomer and Desktop Icon buttons announce themselves through
    // zoomerRequested and deskIconRequested; their windows connect here.
    auto* panel = new CapturePanel(&main, &main);
    ZoomerToggle* zoomer = &main.Zoomer();
    DeskIconToggle* deskIcon = &main.DeskIcon();
    // The panel is each connection's context, so these lambdas stop firing once it is destroyed.
    QObject::connect(panel, &CapturePanel::zoomerRequested, panel,
                     [panel, zoomer](QRect buttonRect) { zoomer->Toggle(panel, buttonRect); });
    QObject::connect(
        panel, &CapturePanel::deskIconRequested, panel, [panel, deskIcon](QRect buttonRect) {
            // The callback lets the toggle play the outline animation on the panel as the desktop
            // icon window opens or closes.
            deskIcon->Toggle(panel, buttonRect, [panel](bool opening, const QRect& windowRect) {
                panel->AnimateDeskIconOutline(opening, windowRect);
            });
        });
    return panel;
}
