#include "app/MainDialog.h"

#include "app/MainMenus.h"
#include "capture/ui/CapturePanel.h"
#include "color/ui/ZoomerDialog.h"
#include "controls/ui/ToolWindowList.h"
#include "controls/ui/AnimateOutline.h"
#include "controls/ui/ToolPanel.h"
#include "platform/DesktopServices.h"
#include "platform/TrayHostWatcher.h"
#include "platform/WindowActivation.h"

#include <QAbstractButton>
#include <QCursor>

QString CMainDialog::TrayTipText()
{
    return QStringLiteral("Huelet Version " HUELET_VERSION);
}

void CMainDialog::RegisterTrayCommands()
{
    OnCommand(ID_TRAY_OPEN, [this] {
        m_trayIcon.SetIcon(CTrayIcon::kIconShown);
        ActivateWindow(this);
    });
    OnCommand(ID_TRAY_EXIT, [this] { done(ID_TRAY_EXIT); });
    OnCommand(ID_TRAY_COLORPICK, [this] { ShowFromTrayTool(ID_COLORPICK); });
    OnCommand(ID_TRAY_CAPTURE, [this] { ShowFromTrayTool(ID_CAPTURE); });
    OnCommand(ID_TRAY_VIEWFONT, [this] { ShowFromTrayTool(ID_FONTVIEW); });
    OnCommand(ID_TRAY_ZOOMER, [this] {
        const bool wasOpen = IsZoomerOpen();
        ForwardToCapturePanel(CCapturePanel::ID_ZOOMER);
        // "Exit Zoomer" closes it even where no Zoomer button took the command.
        if (wasOpen && IsZoomerOpen())
            if (CZoomerDialog* zoomer = ZoomerWindow())
                zoomer->close();
    });
    OnCommand(ID_SNAP_DESKTOP, [this] { ForwardToCapturePanel(CCapturePanel::ID_DESKTOP_ICON); });

    m_trayWatcher = new TrayHostWatcher(this);
    connect(m_trayWatcher, &TrayHostWatcher::trayHostAppeared, this, &CMainDialog::OnTaskbarCreated);
}

void CMainDialog::ShowFromTrayTool(int panelCommand)
{
    SendCommand(panelCommand);
    ActivateWindow(this);
}

void CMainDialog::ForwardPanelCommand(QWidget* panel, int buttonId)
{
    if (!panel)
        return;
    // A panel either takes commands itself or has a button with that id.
    if (auto* tool = dynamic_cast<ToolPanel*>(panel); tool && tool->OnCommand(buttonId))
        return;
    for (QAbstractButton* button : panel->findChildren<QAbstractButton*>())
        if (button->property("controlId").toInt() == buttonId)
            return button->click();
}

void CMainDialog::ForwardToCapturePanel(int buttonId)
{
    if (!m_capturePanel)
        SendCommand(ID_CAPTURE);
    ForwardPanelCommand(m_capturePanel, buttonId);
}

void CMainDialog::OnTrayRightClick()
{
    auto entries = kTrayMenu;
    const bool zoomerOpen = m_capturePanel && IsZoomerOpen();
    if (zoomerOpen)
        entries[kTrayZoomerIndex].text = "Exit Zoomer";
    const int current = m_currentPanel == PanelColorPick ? ID_TRAY_COLORPICK
                        : m_currentPanel == PanelCapture ? ID_TRAY_CAPTURE
                        : m_currentPanel == PanelFontView ? ID_TRAY_VIEWFONT
                                                          : 0;
    MenuState state;
    state.defaultId = ID_TRAY_OPEN;
    state.checked = [this, zoomerOpen, current](int id) {
        if (id == ID_ALWAYS_ON_TOP)
            return m_alwaysOnTop != 0;
        if (id == ID_TRAY_ZOOMER)
            return zoomerOpen;
        return id == current;
    };
    // The menu must belong to the foreground window, or it would stay open
    // when the user clicks elsewhere.
    activateWindow();
    // Right-aligned at the cursor, as a tray menu opens.
    QPoint at = QCursor::pos();
    const int id = TrackPopupMenu(entries, at, state, this);
    if (id != 0)
        SendCommand(id);
}

void CMainDialog::OnTrayDoubleClick()
{
    m_trayIcon.SetIcon(CTrayIcon::kIconShown);
    ActivateWindow(this);
}

void CMainDialog::MinimizeToTray()
{
    const QRect work = GetWorkArea();
    const QRect target(QPoint(work.right() + 1 - 160, work.bottom() + 1 - 25),
                       QPoint(work.right(), work.bottom()));
    AnimateOutline(frameGeometry(), target, 20);
    m_trayIcon.SetIcon(CTrayIcon::kIconHidden);
    hide();
    TrimWorkingSet();
}

void CMainDialog::OnTaskbarCreated()
{
    m_trayIcon.AddIcon(this, TrayTipText(), CTrayIcon::kIconHidden);
    m_trayIcon.SetIcon(CTrayIcon::kIconHidden);
}
