#include "app/MainDialog.h"
#include "app/PanelFactory.h"
#include "color/ui/ColorCodeLine.h"
#include "color/ui/ColorPickPanel.h"

#include <QGuiApplication>
#include <QSessionManager>

ToolPanel* CreateColorPickPanel(MainDialog& main)
{
    auto* panel = new ColorPickPanel(&main);
    main.CodeLine()->Follow(panel);
    // The slots reach the file even when the session ends without closing us.
    QObject::connect(qApp, &QGuiApplication::commitDataRequest, panel,
                     [panel](QSessionManager&) { panel->SaveUserColors(); });
    panel->SetUpControls();
    return panel;
}
