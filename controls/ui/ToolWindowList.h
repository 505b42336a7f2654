#pragma once
#include <QList>
#include <QPointer>
#include <QWidget>

// The open modeless tool windows (captured images, snapshot, swatches). Each
// adds itself when it is set up and removes itself when it goes away; the
// main window hides and shows them all together with itself. The list owns
// no window.
class ToolWindowList {
public:
    void Add(QWidget* window);
    void Remove(QWidget* window);
    void RemoveAll();
    QList<QWidget*> Windows() const;
    // Every listed window: shown normally and raised/activated, or hidden.
    void ShowAll();
    void HideAll();

private:
    QList<QPointer<QWidget>> m_windows;
};

// The process-wide list; null before start-up and after the program ends.
// The application object sets it and takes it away again; it owns the list.
ToolWindowList* GetToolWindowList();
void SetToolWindowList(ToolWindowList* list);
