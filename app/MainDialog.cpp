#include "app/MainDialog.h"

#include "controls/ui/DialogKeys.h"
#include "res/ArtworkIds.h"
#include "settings/DataDirectory.h"
#include "app/AboutDialog.h"
#include "app/MakerPages.h"
#include "app/MainToolBar.h"
#include "app/PanelFactory.h"
#include "color/ui/ColorCodeLine.h"
#include "color/ui/ZoomerDialog.h"
#include "controls/ui/FocusMark.h"
#include "controls/ui/ToolPanel.h"
#include "fonts/ui/FontViewPanel.h"
#include "settings/RunAtStartup.h"
#include "controls/ui/ToolWindowList.h"
#include "color/core/CustomColors.h"
#include "platform/DesktopServices.h"
#include "platform/WindowSystem.h"
#include "res/Artwork.h"
#include "snapshot/ui/DeskIconToggle.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMenuBar>
#include <QMessageBox>
#include <QTimer>
#include <QWindow>

#include <cstdio>
#include <utility>

namespace {

constexpr Qt::WindowFlags kWindowFlags = Qt::Window | Qt::WindowTitleHint |
                                         Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                                         Qt::WindowCloseButtonHint;

}  // namespace

MainDialog::MainDialog(QWidget* parent)
    : MenuBarDialog(parent),
      m_zoomer(std::make_unique<ZoomerToggle>()),
      m_deskIcon(std::make_unique<DeskIconToggle>())
{
    m_toolWindows = new ToolWindowList(this);
    FocusMark::Install();
    setWindowFlags(kWindowFlags);
    setWindowTitle(QStringLiteral("Huelet"));
    setWindowIcon(LoadIconResource(art::kAppIcon));
    m_programPath = QFile::symLinkTarget(QStringLiteral("/proc/self/exe"));
    OnCreate();
    SetUpControls();
}

MainDialog::~MainDialog()
{
    m_zoomer->SetOpenChanged({});
    // Panels call back into this window as they hide and go (the colour pick
    // panel also saves its colours): they go while it is still whole.
    for (PanelSlot& slot : m_panels)
        delete slot.widget.data();
}

void MainDialog::OnCreate()
{
    MakeActions();
    AddActionMenu(MenuBar(), main_menu::kMenuBar, m_actions);
    SetClientSize(QSize(kClientWidth, kClientHeight));
    m_toolBar = new MainToolBar(m_actions, ClientArea());
    m_toolBar->setGeometry(2, 3, 225, 55);
    m_zoomer->SetOpenChanged([this] { PushState(); });
    connect(&m_trayIcon, &TrayIcon::rightClicked, this, &MainDialog::OnTrayRightClick);
    connect(&m_trayIcon, &TrayIcon::doubleClicked, this, &MainDialog::OnTrayDoubleClick);
    // The tray icon and the watch for its host come on the first turn of
    // the event loop, while the window manager maps the window: they talk
    // to the notification area over a connection of their own, and the
    // window need not wait for that. (Not later: a tray icon docking while
    // a menu is open closes the menu.)
    QTimer::singleShot(0, this, &MainDialog::SetUpTray);
}

void MainDialog::SetUpControls()
{
    CreateBottomRow();
    PlaceWindow();
    ShowFontInfoLine(false);
    ShowPanel(PanelColorPick);
    ToggleAlwaysOnTop();
    SyncRunAtStartup(m_programPath, m_runAtStartup);
    // Every colour dialog starts from white; the settings file, read when a
    // dialog opens, overrides what it holds.
    SetCustomColorSettings(SettingsFilePath(), QStringLiteral("COMMONCOLORDLG"));
    FillCustomColors(0x00FFFFFFu);
    PushState();
}

MainDialog::PanelSlot& MainDialog::SlotOf(PanelBit bit)
{
    return m_panels[static_cast<std::size_t>(&PanelRowOf(bit) - kPanels)];
}

const MainDialog::PanelSlot& MainDialog::SlotOf(PanelBit bit) const
{
    return m_panels[static_cast<std::size_t>(&PanelRowOf(bit) - kPanels)];
}

QWidget* MainDialog::Panel(PanelBit bit) const { return SlotOf(bit).widget; }

void MainDialog::HidePanelsExcept(PanelBit bit)
{
    m_currentPanel = bit;
    for (const PanelRow& row : kPanels)
        if (row.bit != bit && Panel(row.bit))
            Panel(row.bit)->hide();
}

void MainDialog::ShowPanel(PanelBit bit)
{
    HidePanelsExcept(bit);
    PanelSlot& slot = SlotOf(bit);
    if (!slot.widget) {
        slot.tool = PanelRowOf(bit).create(*this);
        if (!slot.tool) {
            PushState();
            return;
        }
        slot.widget = slot.tool->Widget();
        slot.widget->hide();
        slot.widget->setParent(ClientArea());
        slot.widget->setGeometry(2, 65, 225, 200);
    }
    slot.widget->show();
    PushState();
}

bool MainDialog::FontPanelVisible() const
{
    return m_currentPanel == PanelFontView && Panel(PanelFontView);
}

void MainDialog::OnPrintQuality(int index)
{
    m_printQuality = index;
    emit printQualityChanged(index);
}

void MainDialog::ToggleRunAtStartup()
{
    m_runAtStartup = SetRunAtStartup(m_programPath, !m_runAtStartup);
}

void MainDialog::ToggleAlwaysOnTop()
{
    m_alwaysOnTop = m_alwaysOnTop ? 0 : 1;
    // Where the compositor alone decides the order of windows (Wayland), that
    // is said once, on the terminal (the window has no status bar), rather
    // than left to look broken.
    static bool said = false;
    if (m_alwaysOnTop && !Windowing().KeepsOnTop() && !std::exchange(said, true))
        std::fprintf(stderr,
                     "huelet: on Wayland the desktop decides which window is on top; "
                     "Always on Top cannot be kept\n");
    const Qt::WindowFlags flags = m_alwaysOnTop ? windowFlags() | Qt::WindowStaysOnTopHint
                                                : windowFlags() & ~Qt::WindowStaysOnTopHint;
    // setWindowFlags() would re-create (and hide) a shown window; the native
    // window takes the new state as it is.
    overrideWindowFlags(flags);
    if (QWindow* window = windowHandle())
        window->setFlags(flags);
    PushState();
}

void MainDialog::RestoreFromOtherStart() { Windowing().Activate(*this); }

QString MainDialog::ProductPageAddress()
{
    return MakerPageAddress(QStringLiteral(HUELET_PRODUCT_URL));
}

void MainDialog::OpenProductPage() { OpenAddress(ProductPageAddress()); }

void MainDialog::keyPressEvent(QKeyEvent* event)
{
    if (SwallowEnterAndEsc(event))
        return;  // the window never closes on Enter or Esc
    MenuBarDialog::keyPressEvent(event);
}

void MainDialog::reject()
{
    // Only the window manager's close comes here (Esc is swallowed above):
    // it ends the program as File > Exit does.
    done(0);
}

void MainDialog::closeEvent(QCloseEvent* event)
{
    event->accept();
    done(0);
}

void MainDialog::showEvent(QShowEvent* event)
{
    MenuBarDialog::showEvent(event);
    if (event->spontaneous())
        return;
    if (!m_placed) {
        // Centring counts the window manager's frame, known once it framed
        // us: on a loaded machine that may come well after the first look.
        m_placed = true;
        QTimer::singleShot(50, this, [this] { PlaceWindow(kFramingLooks); });
    }
}

void MainDialog::setVisible(bool visible)
{
    MenuBarDialog::setVisible(visible);
    // Only now has this window been asked onto the screen: a tool window
    // mapped before its owner is taken by the window manager as owning
    // nothing, and stays below this always-on-top window.
    if (visible && isVisible()) {
        m_toolWindows->ShowAll();
    }
}

void MainDialog::hideEvent(QHideEvent* event)
{
    MenuBarDialog::hideEvent(event);
    if (event->spontaneous())
        return;  // minimised: the tool windows stay
    m_toolWindows->HideAll();
}
