#pragma once
#include <QList>
#include <QObject>
#include <QPointer>
#include <QWidget>

// The open modeless tool windows (captured images, snapshot, swatches) of one
// main window, which holds the list as its child. Each window adds itself
// when it is set up and removes itself when it goes away; the main window
// hides and shows them all together with itself. The list owns no window.
class ToolWindowList : public QObject {
    Q_OBJECT
public:
    explicit ToolWindowList(QObject* owner) : QObject(owner) {}

    void Add(QWidget* window);
    void Remove(QWidget* window);
    QList<QWidget*> Windows() const;
    // Every listed window: shown normally and raised/activated, or hidden.
    void ShowAll();
    void HideAll();

private:
    QList<QPointer<QWidget>> m_windows;
};

// The list `window` belongs to: the one its nearest owner holds (a tool
// window's owner is the main window or one of its panels); null for a window
// that no main window owns.
ToolWindowList* ToolWindowListOf(const QWidget* window);
