#include "app/MainDialog.h"
#include "app/PanelFactory.h"
#include "color/ui/ColorCodeLine.h"
#include "color/ui/ColorPickPanel.h"
#include "controls/ui/NumericEdit.h"

#include <QGuiApplication>
#include <QSessionManager>
#include <QTimer>

ToolPanel* CreateColorPickPanel(MainDialog& main)
{
    auto* panel = new ColorPickPanel(&main);
    main.CodeLine()->Follow(panel);
    // The slots reach the file even when the session ends without closing us.
    QObject::connect(qApp, &QGuiApplication::commitDataRequest, panel,
                     [panel](QSessionManager&) { panel->SaveUserColors(); });
    panel->SetUpControls();
    // Typing goes to the red edit until the user moves the focus, though
    // the toolbar comes first in Tab's order. Once the main window has put
    // the panel in its place (a move between parents drops the focus).
    QTimer::singleShot(0, panel->Edit(0), [edit = panel->Edit(0)] { edit->setFocus(); });
    return panel;
}
