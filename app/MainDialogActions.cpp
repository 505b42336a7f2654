/*
 * Turns the action table into one QAction per command and keeps those actions in step with the
 * window. MakeActions walks the rows in order, filling m_actions by command value, grouping
 * neighbouring radio rows and giving keyed rows a window shortcut; it then builds the tray menu
 * and the Convert menu from those actions. Every trigger runs the row's handler and then
 * PushState, which reads the window's fields (on-top, startup, current panel, print quality,
 * zoomer, code style) back into each action's checked, enabled and text state.
 */
#include "app/MainDialog.h"

#include "app/AboutDialog.h"
#include "app/PanelFactory.h"
#include "capture/ui/CapturePanel.h"
#include "color/ui/ColorCodeLine.h"
#include "color/ui/ZoomerDialog.h"
#include "fonts/ui/FontViewPanel.h"
#include "platform/WindowSystem.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>

#include <iterator>

// The action table: one row per command, in the order of MainCommand.
struct MainActions {
    using C = MainCommand;
    using M = MenuCheck;
    // Row i must hold command i, which the static_assert below checks; PushState also reads the
    // TrayZoomer row's text to restore that item's label.
    static constexpr MainActionRow kRows[] = {
        {C::ShowColorPick, "Colorpick", M::None,
         [](MainDialog& d) { d.ShowPanel(PanelColorPick); }},
        {C::ShowCapture, "Capture", M::None, [](MainDialog& d) { d.ShowPanel(PanelCapture); }},
        {C::ShowFontView, "Fontview", M::None, [](MainDialog& d) { d.ShowPanel(PanelFontView); }},
        {C::MiniToTray, "Mini to Tray", M::None, [](MainDialog& d) { d.MinimizeToTray(); }},
        {C::AlwaysOnTop, "Always on Top", M::Check, [](MainDialog& d) { d.ToggleAlwaysOnTop(); }},
        {C::RunAtStartup, "Startup with Windows", M::Check,
         [](MainDialog& d) { d.ToggleRunAtStartup(); }},
        {C::Exit, "Exit", M::None, [](MainDialog& d) { d.done(QDialog::Accepted); }},
        {C::TextDialogue, "Text Dialogue", M::None,
         [](MainDialog& d) { d.ForwardPanelCommand(PanelFontView, FontViewPanel::IDC_PREVIEW); }},
        {C::AddUserFont, "Add User Font", M::None,
         [](MainDialog& d) { d.ForwardPanelCommand(PanelFontView, FontViewPanel::IDC_ADDFONT); }},
        {C::PrintClearNatural, "Clear Natural", M::Check,
         [](MainDialog& d) { d.OnPrintQuality(0); }},
        {C::PrintClearType, "Clear Type", M::Check, [](MainDialog& d) { d.OnPrintQuality(1); }},
        {C::PrintAntialiased, "Antialixs", M::Check, [](MainDialog& d) { d.OnPrintQuality(2); }},
        {C::PrintDefault, "Default Quantity", M::Check, [](MainDialog& d) { d.OnPrintQuality(3); }},
        {C::About, "About Huelet...", M::None,
         [](MainDialog& d) {
             // The dialog runs modally with the main window as parent, so PushState after this
             // handler runs only once it is closed.
             AboutDialog about(&d);
             about.exec();
         }},
        {C::HelpPage, "", M::None, [](MainDialog& d) { d.OpenProductPage(); }, Qt::Key_F1},
        {C::TrayOpen, "Open Huelet", M::None, [](MainDialog& d) { d.OnTrayOpen(); }},
        {C::TrayColorPick, "Colorpick", M::Radio,
         [](MainDialog& d) { d.ShowFromTrayTool(PanelColorPick); }},
        {C::TrayCapture, "Capture", M::Radio,
         [](MainDialog& d) { d.ShowFromTrayTool(PanelCapture); }},
        {C::TrayViewFont, "Viewfont", M::Radio,
         [](MainDialog& d) { d.ShowFromTrayTool(PanelFontView); }},
        {C::TrayZoomer, "Zoomer", M::Check, [](MainDialog& d) { d.ToggleZoomerFromTray(); }},
        {C::SnapDesktop, "Snap Desktop", M::None,
         [](MainDialog& d) {
             // Passing true makes the capture panel first where it does not exist; the font
             // commands above pass nothing, so they do nothing until the font panel has been made.
             d.ForwardPanelCommand(PanelCapture, CapturePanel::ID_DESKTOP_ICON, true);
         }},
        {C::TrayExit, "Exit", M::None, [](MainDialog& d) { d.done(QDialog::Accepted); }},
        {C::ColorHistory, "Colour History...", M::None,
         [](MainDialog& d) { d.ShowColorHistory(); }},
    };
};

namespace {

// Holds only if every row i carries command i and the row count equals kMainCommandCount, so
// kRows[c] and m_actions[c] always describe the same command c.
constexpr bool InCommandOrder()
{
    for (std::size_t i = 0; i < std::size(MainActions::kRows); ++i)
        if (MainActions::kRows[i].command != static_cast<MainCommand>(i))
            return false;
    return std::size(MainActions::kRows) == kMainCommandCount;
}
static_assert(InCommandOrder(), "one row per command, in the enum's order");

// The tray's Zoomer item while a zoomer is open.
constexpr char kExitZoomerText[] = "Exit Zoomer";
// Always on Top's tip where the compositor orders the windows.
constexpr char kOnTopDecidedText[] = "On Wayland the desktop decides which window is on top";
}  // namespace

void MainDialog::MakeActions()
{
    QActionGroup* radios = nullptr;
    for (const MainActionRow& row : MainActions::kRows) {
        auto* action = new QAction(QString::fromUtf8(row.text), this);
        action->setCheckable(row.check != MenuCheck::None);
        // Only consecutive Radio rows share a group, because any other row resets `radios`. For
        // example, the tray's Colorpick, Capture and Viewfont rows form one group, and the Zoomer
        // row after them closes it.
        if (row.check == MenuCheck::Radio) {
            if (!radios)
                radios = new QActionGroup(this);
            radios->addAction(action);
        } else {
            radios = nullptr;
        }
        // A row with a key has its action added to the window itself, so the key works although no
        // menu shows the item; WindowShortcut keeps the key to this window.
        if (row.key != 0) {
            action->setShortcut(QKeySequence(row.key));
            action->setShortcutContext(Qt::WindowShortcut);
            addAction(action);
        }
        // A checkable item flips itself when chosen; the handler's outcome
        // is what it shows afterwards.
        connect(action, &QAction::triggered, this, [this, run = row.run] {
            run(*this);
            PushState();
        });
        m_actions[static_cast<std::size_t>(row.command)] = action;
    }
    m_trayMenu = new QMenu(this);
    AddActionMenu(m_trayMenu, main_menu::kTray, m_actions);
    m_trayMenu->setToolTipsVisible(true);
    QAction* open = Action(MainCommand::TrayOpen);
    QFont bold = open->font();
    bold.setBold(true);
    open->setFont(bold);
    MakeConvertMenu();
}

void MainDialog::MakeConvertMenu()
{
    m_convertMenu = new QMenu(this);
    const auto add = [this](QMenu* menu, CodeStyle style, const char* text) {
        QAction* action = menu->addAction(QString::fromUtf8(text));
        action->setCheckable(true);
        connect(action, &QAction::triggered, this, [this, style] {
            OnCodeStyle(style);
            PushState();
        });
        m_styleActions.emplace_back(style, action);
    };
    QMenu* more = nullptr;
    // Classic styles go straight into the Convert menu, with a separator after any marked
    // lineBelow. The first other style adds a separator and the More Styles submenu, and every
    // later one joins that submenu, so m_styleActions follows the order of kCodeStyles.
    for (const CodeStyleInfo& info : kCodeStyles) {
        if (info.group == CodeStyleGroup::Classic) {
            add(m_convertMenu, info.style, info.menuText);
            if (info.lineBelow)
                m_convertMenu->addSeparator();
            continue;
        }
        if (!more) {
            m_convertMenu->addSeparator();
            more = m_convertMenu->addMenu(QStringLiteral("More Styles"));
        }
        add(more, info.style, info.menuText);
    }
}

QAction* MainDialog::StyleAction(CodeStyle style) const
{
    // This is a linear search of the Convert menu's items; a style with no item gives nullptr.
    for (const auto& [rowStyle, action] : m_styleActions)
        if (rowStyle == style)
            return action;
    return nullptr;
}

CodeStyle MainDialog::CurrentCodeStyle() const
{
    // m_codeLine is made only in CreateBottomRow, after MakeActions, so a PushState before then
    // shows RGB as the checked style.
    return m_codeLine ? m_codeLine->Style() : CodeStyleRgb;
}

// This is reached only from a Convert menu item, and that menu opens from the code line's button,
// so m_codeLine exists here.
void MainDialog::OnCodeStyle(CodeStyle style) { m_codeLine->SetCodeStyle(style); }

void MainDialog::PushState()
{
    // Where the compositor decides the order of windows (Wayland), the item
    // says so instead of showing a state the window does not have.
    QAction* onTop = Action(MainCommand::AlwaysOnTop);
    const bool compositorDecides = !Windowing().KeepsOnTop();
    onTop->setChecked(m_alwaysOnTop != 0 && !compositorDecides);
    onTop->setEnabled(!compositorDecides);
    onTop->setToolTip(compositorDecides ? QString::fromLatin1(kOnTopDecidedText) : QString());
    Action(MainCommand::RunAtStartup)->setChecked(m_runAtStartup != 0);
    Action(MainCommand::TextDialogue)->setEnabled(FontPanelVisible());
    Action(MainCommand::AddUserFont)->setEnabled(FontPanelVisible());
    // Item i is checked when i equals m_printQuality, so there is one checked item out of four.
    // The items stay disabled until the font panel has been made, whether or not it is shown.
    for (std::size_t i = 0; i < std::size(kPrintQualityCommands); ++i) {
        QAction* item = Action(kPrintQualityCommands[i]);
        item->setChecked(static_cast<int>(i) == m_printQuality);
        item->setEnabled(Panel(PanelFontView) != nullptr);
    }
    // The radio group unchecks the other two tray tool items.
    Action(PanelRowOf(m_currentPanel).trayCommand)->setChecked(true);
    // The zoomer counts as open only once the capture panel exists. While it is open the item
    // reads "Exit Zoomer", and otherwise it gets back the table's text.
    const bool zoomerOpen = Panel(PanelCapture) && m_zoomer->IsOpen();
    QAction* zoomer = Action(MainCommand::TrayZoomer);
    zoomer->setText(
        zoomerOpen
            ? QString::fromLatin1(kExitZoomerText)
            : QString::fromUtf8(
                  MainActions::kRows[static_cast<std::size_t>(MainCommand::TrayZoomer)].text));
    zoomer->setChecked(zoomerOpen);
    const CodeStyle style = CurrentCodeStyle();
    // These actions share no group, so each is set here by hand, and only the current style ends
    // up checked.
    for (const auto& [rowStyle, action] : m_styleActions)
        action->setChecked(rowStyle == style);
}
