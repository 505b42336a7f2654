#pragma once
#include "platform/PopupMenu.h"

#include <QDialog>
#include <QHash>

#include <functional>
#include <optional>
#include <span>

class QMenuBar;
class QAction;

// What an update handler sets for one menu item or toolbar button.
struct CCmdUI {
    int id = 0;
    bool enabled = true;
    std::optional<bool> checked;
    void Enable(bool on = true) { enabled = on; }
    void SetCheck(int check) { checked = check != 0; }
    void SetRadio(bool on) { checked = on; }
};

// A dialog with a menu bar and a toolbar whose items take their checked and
// enabled states from the dialog's update handlers every time the event loop
// goes idle and whenever a menu opens. A command with neither a command nor
// an update handler shows disabled. The widgets of the dialog live in
// ClientArea(), whose origin is the client origin below the menu bar.
class MenuBarDialog : public QDialog {
    Q_OBJECT
public:
    explicit MenuBarDialog(QWidget* parent = nullptr);
    ~MenuBarDialog() override;

    QMenuBar* MenuBar() const { return m_menuBar; }
    QWidget* ClientArea() const { return m_client; }
    // Fixes the size of the client area below the menu bar.
    void SetClientSize(QSize size);

    // Each top-level Submenu row of `table` becomes a popup of the bar.
    void SetMenuBarTable(std::span<const MenuEntry> table);
    // Buttons are the widget's children with a "commandId" property.
    void SetToolBar(QWidget* toolbar) { m_toolBar = toolbar; }

    void OnCommand(int id, std::function<void()> handler);
    void OnCommandRange(int first, int last, std::function<void(int)> handler);
    void OnUpdateCommandUI(int id, std::function<void(CCmdUI&)> handler);
    // Runs the command's handler; false when it has none.
    bool SendCommand(int id);
    bool HasCommandHandler(int id) const;

    virtual void UpdateMenuBarUI(bool disableIfNoHandler);
    virtual void UpdateToolBarUI(bool disableIfNoHandler);
    // The state one item would get now (for tests and pop-up menus).
    CCmdUI QueryCommandUI(int id, bool disableIfNoHandler) const;

    static constexpr int kCommandOk = 1;

private:
    void ApplyToAction(QAction* action, bool disableIfNoHandler);
    void OnIdle();

    QMenuBar* m_menuBar = nullptr;
    QWidget* m_client = nullptr;
    QWidget* m_toolBar = nullptr;
    QHash<int, std::function<void(int)>> m_commands;
    QHash<int, std::function<void(CCmdUI&)>> m_updates;
};
