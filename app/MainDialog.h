#pragma once
#include "app/ActionMenu.h"
#include "app/MainCommands.h"
#include "app/MenuBarDialog.h"
#include "app/TrayIcon.h"
#include "color/core/CodeStyle.h"

#include <QPointer>

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

class ColorCodeLine;
class MainToolBar;
class DeskIconToggle;
class ZoomerToggle;
class QAction;
class QLabel;
class QMenu;
class ToolPanel;
class ToolWindowList;
class TrayHostWatcher;

// Which tool panel is shown.
enum PanelBit : std::uint8_t { PanelColorPick = 1, PanelCapture = 2, PanelFontView = 4 };
inline constexpr std::size_t kPanelCount = 3;

// The program's main window: toolbar, menu bar, one tool panel at a time and
// the bottom row (colour-code line or font status line), the tray icon, the
// always-on-top and start-with-session states. Its commands are the rows of
// the action table: menus, toolbar, tray and keys share one QAction per
// command, and each state is pushed to the actions when it changes.
class MainDialog : public MenuBarDialog {
    Q_OBJECT
public:
    static constexpr int kClientWidth = 235;
    static constexpr int kClientHeight = 290;

    explicit MainDialog(QWidget* parent = nullptr);
    ~MainDialog() override;

    // Operations the panels call.
    void ShowFontInfoLine(bool show);
    void SetFontNameText(const QString& text);
    void SetFontStyleIndicator(int index, bool on);
    // The colour-code line, which the colour pick panel feeds.
    ColorCodeLine* CodeLine() const { return m_codeLine; }
    // The capture panel's Zoomer and Desktop Icon windows, kept for the run.
    ZoomerToggle& Zoomer() { return *m_zoomer; }
    DeskIconToggle& DeskIcon() { return *m_deskIcon; }

    void ShowPanel(PanelBit bit);
    QWidget* Panel(PanelBit bit) const;
    PanelBit CurrentPanel() const { return m_currentPanel; }
    void ToggleAlwaysOnTop();
    bool IsAlwaysOnTop() const { return m_alwaysOnTop != 0; }
    // The checked Print Option as the font panel counts it (0 to 3).
    int PrintQualityIndex() const { return m_printQuality; }
    CodeStyle CurrentCodeStyle() const;
    // The one action of a command, and of a code style of the Convert menu.
    QAction* Action(MainCommand command) const { return ActionOf(m_actions, command); }
    QAction* StyleAction(CodeStyle style) const;
    TrayIcon& Tray() { return m_trayIcon; }
    // The tray icon's tip, with the build's version.
    static QString TrayTipText();
    // Where F1 leads: the product page, else the README installed with us.
    static QString ProductPageAddress();

signals:
    // Print Option changed (index as PrintQualityIndex()).
    void printQualityChanged(int index);

public slots:
    // A later start of the program asked for this window.
    void RestoreFromOtherStart();
    void MinimizeToTray();
    void OnTaskbarCreated();
    // Shows the tool windows with the window once it is on the screen.
    void setVisible(bool visible) override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void reject() override;

private:
    friend struct MainActions;

    void OnCreate();
    void SetUpControls();
    void MakeActions();
    void MakeConvertMenu();
    // Sets every action's checked and enabled state from the window's.
    void PushState();
    void SetUpTray();
    void CreateBottomRow();
    // Centres the window upright at the work area's right, frame included;
    // while the frame is unknown it looks again up to `framingLooks` times.
    static constexpr int kFramingLooks = 100;
    void PlaceWindow(int framingLooks = 0);
    void HidePanelsExcept(PanelBit bit);
    void ShowConvertMenu();
    void OnCodeStyle(CodeStyle style);
    void OnPrintQuality(int index);
    void ToggleRunAtStartup();
    void OnTrayOpen();
    void ToggleZoomerFromTray();
    void OnTrayRightClick();
    void OnTrayDoubleClick();
    // Mini to Tray's way where no tray host would take the window.
    void KeepMinimized();
    void ShowFromTrayTool(PanelBit bit);
    // "Colour History...": the colour pick panel's history window, beside
    // the window shown with that panel (a click there sets its colour).
    void ShowColorHistory();
    // A command to a panel, as a click on its button `buttonId`; `create`
    // makes the panel first where it does not exist yet.
    void ForwardPanelCommand(PanelBit bit, int buttonId, bool create = false);
    void OpenProductPage();
    bool FontPanelVisible() const;

    // A panel once made: the widget (gone with the window) and what the
    // main window asks of it.
    struct PanelSlot {
        QPointer<QWidget> widget;
        ToolPanel* tool = nullptr;
    };
    PanelSlot& SlotOf(PanelBit bit);
    const PanelSlot& SlotOf(PanelBit bit) const;

    // The checked item of Print Option, as PrintQualityIndex().
    int m_printQuality = 0;
    PanelBit m_currentPanel = PanelColorPick;
    int m_alwaysOnTop = 0;
    int m_runAtStartup = 0;
    QString m_programPath;
    ToolWindowList* m_toolWindows =
        nullptr;  // the open tool windows it hides and shows with itself
    MainToolBar* m_toolBar = nullptr;
    MainActionSet m_actions{};
    std::vector<std::pair<CodeStyle, QAction*>> m_styleActions;  // in the Convert menu's order
    QMenu* m_convertMenu = nullptr;
    QMenu* m_trayMenu = nullptr;
    TrayIcon m_trayIcon;
    TrayHostWatcher* m_trayWatcher = nullptr;
    // Before the panels: the windows these open belong to the capture panel.
    std::unique_ptr<ZoomerToggle> m_zoomer;
    std::unique_ptr<DeskIconToggle> m_deskIcon;
    std::array<PanelSlot, kPanelCount> m_panels;  // in the order of the panel table
    ColorCodeLine* m_codeLine = nullptr;
    QLabel* m_fontStatus = nullptr;
    QLabel* m_styleIndicators[3] = {};
    bool m_placed = false;
};
