#include "app/MainDialog.h"

#include "app/MainMenus.h"
#include "app/PanelFactory.h"
#include "capture/ui/CapturePanel.h"
#include "color/ui/ZoomerDialog.h"
#include "controls/ui/ToolWindowList.h"
#include "controls/ui/AnimateOutline.h"
#include "controls/ui/ToolPanel.h"
#include "platform/DesktopServices.h"
#include "platform/TrayHostWatcher.h"
#include "platform/WindowActivation.h"

#include <QCursor>
#include <QSystemTrayIcon>

#include <cstdio>
#include <utility>

QString MainDialog::TrayTipText()
{
    return QStringLiteral("Huelet Version " HUELET_VERSION);
}

void MainDialog::RegisterTrayCommands()
{
    OnCommand(ID_TRAY_OPEN, [this] {
        m_trayIcon.SetIcon(TrayIcon::kIconShown);
        ActivateWindow(this);
    });
    OnCommand(ID_TRAY_EXIT, [this] { done(ID_TRAY_EXIT); });
    for (const PanelRow& row : kPanels)
        OnCommand(row.trayCommand, [this, command = row.command] { ShowFromTrayTool(command); });
    OnCommand(ID_TRAY_ZOOMER, [this] {
        const bool wasOpen = m_zoomer->IsOpen();
        ForwardPanelCommand(PanelCapture, CapturePanel::ID_ZOOMER, true);
        // "Exit Zoomer" closes it even where no Zoomer button took the command.
        if (wasOpen && m_zoomer->IsOpen())
            if (ZoomerDialog* zoomer = m_zoomer->Window())
                zoomer->close();
    });
    OnCommand(ID_SNAP_DESKTOP, [this] { ForwardPanelCommand(PanelCapture, CapturePanel::ID_DESKTOP_ICON, true); });
    connect(&m_trayIcon, &TrayIcon::rightClicked, this, &MainDialog::OnTrayRightClick);
    connect(&m_trayIcon, &TrayIcon::doubleClicked, this, &MainDialog::OnTrayDoubleClick);
}

void MainDialog::SetUpTray()
{
    m_trayIcon.AddIcon(this, TrayTipText(), isVisible() ? TrayIcon::kIconShown : TrayIcon::kIconHidden);
    m_trayIcon.SetIcon(isVisible() ? TrayIcon::kIconShown : TrayIcon::kIconHidden);
    m_trayWatcher = new TrayHostWatcher(this);
    connect(m_trayWatcher, &TrayHostWatcher::trayHostAppeared, this, &MainDialog::OnTaskbarCreated);
}

void MainDialog::ShowFromTrayTool(int panelCommand)
{
    SendCommand(panelCommand);
    ActivateWindow(this);
}

void MainDialog::ForwardPanelCommand(PanelBit bit, int buttonId, bool create)
{
    if (create && !Panel(bit))
        SendCommand(PanelRowOf(bit).command);
    if (Panel(bit))
        SlotOf(bit).tool->OnCommand(buttonId);
}

void MainDialog::OnTrayRightClick()
{
    auto entries = kTrayMenu;
    const bool zoomerOpen = Panel(PanelCapture) && m_zoomer->IsOpen();
    if (zoomerOpen)
        entries[kTrayZoomerIndex].text = "Exit Zoomer";
    const int current = PanelRowOf(m_currentPanel).trayCommand;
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

void MainDialog::OnTrayDoubleClick()
{
    m_trayIcon.SetIcon(TrayIcon::kIconShown);
    ActivateWindow(this);
}

void MainDialog::MinimizeToTray()
{
    // Without a tray to come back from (a Wayland desktop without a
    // StatusNotifierItem host, an X11 one without a notification area) the
    // window is kept, minimised where the desktop can do that, and the
    // terminal hears why once.
    if (!QSystemTrayIcon::isSystemTrayAvailable()) {
        static bool said = false;
        if (!std::exchange(said, true))
            std::fprintf(stderr, "huelet: this desktop shows no tray icons; the window stays\n");
        showMinimized();
        return;
    }
    const QRect work = GetWorkArea();
    const QRect target(QPoint(work.right() + 1 - 160, work.bottom() + 1 - 25),
                       QPoint(work.right(), work.bottom()));
    AnimateOutline(frameGeometry(), target, 20);
    m_trayIcon.SetIcon(TrayIcon::kIconHidden);
    hide();
    TrimWorkingSet();
}

void MainDialog::OnTaskbarCreated()
{
    m_trayIcon.AddIcon(this, TrayTipText(), TrayIcon::kIconHidden);
    m_trayIcon.SetIcon(TrayIcon::kIconHidden);
}
