#include "app/MenuBarDialog.h"

#include <QAbstractButton>
#include <QAbstractEventDispatcher>
#include <QAction>
#include <QMenu>
#include <QMenuBar>

MenuBarDialog::MenuBarDialog(QWidget* parent) : QDialog(parent)
{
    m_menuBar = new QMenuBar(this);
    m_menuBar->setNativeMenuBar(false);
    m_client = new QWidget(this);
    m_client->setObjectName(QStringLiteral("client"));
    // Command 1 is the dialog's own OK: it ends the modal loop.
    OnCommand(kCommandOk, [this] { done(kCommandOk); });
    // The modal loop's idle moment, when the update handlers run.
    if (auto* dispatcher = QAbstractEventDispatcher::instance())
        connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, &MenuBarDialog::OnIdle);
}

MenuBarDialog::~MenuBarDialog() = default;

void MenuBarDialog::SetClientSize(QSize size)
{
    m_menuBar->resize(size.width(), m_menuBar->height());
    const int barHeight = m_menuBar->heightForWidth(size.width());
    m_menuBar->setGeometry(0, 0, size.width(), barHeight);
    m_client->setGeometry(0, barHeight, size.width(), size.height());
    setFixedSize(size.width(), barHeight + size.height());
}

void MenuBarDialog::SetMenuBarTable(std::span<const MenuEntry> table)
{
    QMenu* built = BuildPopupMenu(table, {}, this);
    for (QAction* top : built->actions()) {
        QMenu* popup = top->menu();
        if (!popup)
            continue;
        popup->setParent(m_menuBar, popup->windowFlags());
        m_menuBar->addMenu(popup);
        connect(popup, &QMenu::aboutToShow, this, [this] { UpdateMenuBarUI(true); });
        for (QAction* item : popup->actions()) {
            const QList<QAction*> leaves = item->menu() ? item->menu()->actions() : QList{item};
            for (QAction* leaf : leaves)
                if (const int id = MenuActionId(leaf))
                    connect(leaf, &QAction::triggered, this, [this, id] { SendCommand(id); });
        }
    }
    built->deleteLater();
}

void MenuBarDialog::OnCommand(int id, std::function<void()> handler)
{
    m_commands.insert(id, [handler = std::move(handler)](int) { handler(); });
}

void MenuBarDialog::OnCommandRange(int first, int last, std::function<void(int)> handler)
{
    for (int id = first; id <= last; ++id)
        m_commands.insert(id, handler);
}

void MenuBarDialog::OnUpdateCommandUI(int id, std::function<void(CCmdUI&)> handler)
{
    m_updates.insert(id, std::move(handler));
}

bool MenuBarDialog::HasCommandHandler(int id) const
{
    return m_commands.contains(id);
}

bool MenuBarDialog::SendCommand(int id)
{
    const auto it = m_commands.constFind(id);
    if (it == m_commands.constEnd())
        return false;
    const auto handler = it.value();  // a handler may register others
    handler(id);
    return true;
}

CCmdUI MenuBarDialog::QueryCommandUI(int id, bool disableIfNoHandler) const
{
    CCmdUI ui;
    ui.id = id;
    if (const auto it = m_updates.constFind(id); it != m_updates.constEnd())
        it.value()(ui);
    else if (!m_commands.contains(id) && disableIfNoHandler)
        ui.enabled = false;
    return ui;
}

void MenuBarDialog::ApplyToAction(QAction* action, bool disableIfNoHandler)
{
    const int id = MenuActionId(action);
    if (action->isSeparator() || action->menu() || id == 0)
        return;
    const CCmdUI ui = QueryCommandUI(id, disableIfNoHandler);
    action->setEnabled(ui.enabled);
    if (ui.checked) {
        action->setCheckable(true);
        action->setChecked(*ui.checked);
    }
}

void MenuBarDialog::UpdateMenuBarUI(bool disableIfNoHandler)
{
    // The bar, its popups and one level of submenus below them.
    for (QAction* top : m_menuBar->actions()) {
        QMenu* popup = top->menu();
        if (!popup)
            continue;
        for (QAction* item : popup->actions()) {
            if (QMenu* submenu = item->menu())
                for (QAction* subItem : submenu->actions())
                    ApplyToAction(subItem, disableIfNoHandler);
            ApplyToAction(item, disableIfNoHandler);
        }
    }
}

void MenuBarDialog::UpdateToolBarUI(bool disableIfNoHandler)
{
    if (!m_toolBar)
        return;
    for (QAbstractButton* button : m_toolBar->findChildren<QAbstractButton*>()) {
        const int id = button->property("commandId").toInt();
        if (id == 0)
            continue;
        const CCmdUI ui = QueryCommandUI(id, disableIfNoHandler);
        button->setEnabled(ui.enabled);
        if (ui.checked) {
            button->setCheckable(true);
            button->setChecked(*ui.checked);
        }
    }
}

void MenuBarDialog::OnIdle()
{
    if (!isVisible())
        return;
    UpdateMenuBarUI(true);
    UpdateToolBarUI(true);
}
