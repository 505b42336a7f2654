/*
 * Keeps guarded pointers to one main window's tool windows. Windows() skips those already
 * destroyed, so ShowAll and HideAll touch only live widgets.
 */
#include "controls/ui/ToolWindowList.h"

#include "platform/WindowSystem.h"

void ToolWindowList::Add(QWidget* window)
{
    // Null and already listed windows are ignored, so adding a window twice leaves one entry.
    if (window && !m_windows.contains(window))
        m_windows.append(window);
}

void ToolWindowList::Remove(QWidget* window) { m_windows.removeAll(window); }

QList<QWidget*> ToolWindowList::Windows() const
{
    QList<QWidget*> windows;
    for (const QPointer<QWidget>& window : m_windows)
        if (window)
            windows.append(window.data());
    return windows;
}

void ToolWindowList::ShowAll()
{
    for (QWidget* window : Windows())
        Windowing().Activate(*window);
}

void ToolWindowList::HideAll()
{
    for (QWidget* window : Windows())
        window->hide();
}

ToolWindowList* ToolWindowListOf(const QWidget* window)
{
    // The walk starts at the window itself and checks only direct children at each level, so the
    // nearest owner's list wins.
    for (const QObject* owner = window; owner; owner = owner->parent())
        if (auto* list = owner->findChild<ToolWindowList*>(QString(), Qt::FindDirectChildrenOnly))
            return list;
    return nullptr;
}
