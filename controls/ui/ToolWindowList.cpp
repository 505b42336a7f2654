#include "controls/ui/ToolWindowList.h"

#include "platform/WindowActivation.h"

void ToolWindowList::Add(QWidget* window)
{
    if (window && !m_windows.contains(window))
        m_windows.append(window);
}

void ToolWindowList::Remove(QWidget* window)
{
    m_windows.removeAll(window);
}

void ToolWindowList::RemoveAll()
{
    m_windows.clear();
}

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
        ActivateWindow(window);
}

void ToolWindowList::HideAll()
{
    for (QWidget* window : Windows())
        window->hide();
}

namespace {

ToolWindowList* g_pToolWindowList = nullptr;

}  // namespace

ToolWindowList* GetToolWindowList()
{
    return g_pToolWindowList;
}

void SetToolWindowList(ToolWindowList* list)
{
    g_pToolWindowList = list;
}
