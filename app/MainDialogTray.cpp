#include "app/MainDialog.h"

#include "app/PanelFactory.h"
#include "capture/ui/CapturePanel.h"
#include "color/ui/ColorPickPanel.h"
#include "color/ui/ZoomerDialog.h"
#include "controls/ui/ToolWindowList.h"
#include "controls/ui/AnimateOutline.h"
#include "controls/ui/ToolPanel.h"
#include "platform/DesktopServices.h"
#include "platform/TrayHostWatcher.h"
#include "platform/WindowSystem.h"

#include <QCursor>
#include <QMenu>
#include <QWindowStateChangeEvent>

#include <cstdio>
#include <utility>

QString MainDialog::TrayTipText() { return QStringLiteral("Huelet Version " HUELET_VERSION); }

void MainDialog::OnTrayOpen()
{
    m_trayIcon.SetIcon(TrayIcon::kIconShown);
    Windowing().Activate(*this);
}

void MainDialog::ToggleZoomerFromTray()
{
    const bool wasOpen = m_zoomer->IsOpen();
    ForwardPanelCommand(PanelCapture, CapturePanel::ID_ZOOMER, true);
    // "Exit Zoomer" closes it even where no Zoomer button took the command.
    if (wasOpen && m_zoomer->IsOpen())
        if (ZoomerDialog* zoomer = m_zoomer->Window())
            zoomer->close();
}

void MainDialog::SetUpTray()
{
    m_trayIcon.AddIcon(this, TrayTipText(),
                       isVisible() ? TrayIcon::kIconShown : TrayIcon::kIconHidden);
    m_trayIcon.SetIcon(isVisible() ? TrayIcon::kIconShown : TrayIcon::kIconHidden);
    m_trayWatcher = new TrayHostWatcher(this);
    connect(m_trayWatcher, &TrayHostWatcher::trayHostAppeared, this, &MainDialog::OnTaskbarCreated);
}

void MainDialog::ShowFromTrayTool(PanelBit bit)
{
    ShowPanel(bit);
    Windowing().Activate(*this);
}

void MainDialog::ShowColorHistory()
{
    ShowFromTrayTool(PanelColorPick);
    if (auto* panel = qobject_cast<ColorPickPanel*>(Panel(PanelColorPick)))
        panel->ShowHistory();
}

void MainDialog::ForwardPanelCommand(PanelBit bit, int buttonId, bool create)
{
    if (create && !Panel(bit))
        ShowPanel(bit);
    if (Panel(bit))
        SlotOf(bit).tool->OnCommand(buttonId);
}

void MainDialog::OnTrayRightClick()
{
    // The menu must belong to the foreground window, or it would stay open
    // when the user clicks elsewhere.
    activateWindow();
    m_trayMenu->exec(QCursor::pos());
}

void MainDialog::OnTrayDoubleClick()
{
    m_trayIcon.SetIcon(TrayIcon::kIconShown);
    Windowing().Activate(*this);
}

void MainDialog::KeepMinimized()
{
    // Without a tray to come back from (a Wayland desktop without a
    // StatusNotifierItem host, an X11 one without a notification area) the
    // window is kept, minimised where the desktop can do that, and the
    // terminal hears why once.
    static bool said = false;
    if (!std::exchange(said, true))
        std::fprintf(stderr, "huelet: this desktop shows no tray icons; the window stays\n");
    showMinimized();
}

void MainDialog::MinimizeToTray()
{
    // The tray host is asked at this moment, whether it started before the
    // program or after it, or went away since.
    if (!Windowing().TrayHostPresent()) {
        KeepMinimized();
        return;
    }
    const QRect work = GetWorkArea();
    const QRect target(QPoint(work.right() + 1 - 160, work.bottom() + 1 - 25),
                       QPoint(work.right(), work.bottom()));
    AnimateOutline(frameGeometry(), target, 20);
    // Asked again: a host that went during the animation would leave the
    // window withdrawn with no icon to bring it back.
    if (!Windowing().TrayHostPresent()) {
        KeepMinimized();
        return;
    }
    m_trayIcon.SetIcon(TrayIcon::kIconHidden);
    hide();
    TrimWorkingSet();
}

void MainDialog::changeEvent(QEvent* event)
{
    MenuBarDialog::changeEvent(event);
    if (event->type() != QEvent::WindowStateChange || isMinimized())
        return;
    // Back from minimised, whoever restored it: no later show may bring it
    // up minimised again.
    if (static_cast<QWindowStateChangeEvent*>(event)->oldState() & Qt::WindowMinimized)
        Windowing().ForgetMinimized(*this);
}

void MainDialog::OnTaskbarCreated()
{
    m_trayIcon.AddIcon(this, TrayTipText(), TrayIcon::kIconHidden);
    m_trayIcon.SetIcon(TrayIcon::kIconHidden);
}
