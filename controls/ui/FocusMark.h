#pragma once
#include <QObject>
#include <QPointer>

class QWidget;

// The mark round the control that has the keyboard focus, in every window of
// the program: drawn round a control the keys (Tab, Shift+Tab, a shortcut)
// moved the focus to, gone when the mouse moves it. Many of the program's
// controls are pictures with no focus look of their own, and the style's
// dotted lines vanish at 2x; this ring is two pixels of strong blue in a
// white edge, seen on any ground at any scale.
class FocusMark : public QObject {
    Q_OBJECT
public:
    // Once per application; later calls do nothing.
    static void Install();
    // The control the mark stands round now, or null.
    static QWidget* MarkedWidget();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit FocusMark(QObject* parent);
    void Follow(QWidget* target);
    void Place();

    QPointer<QWidget> m_target;
    QPointer<QWidget> m_ring;  // in the target's window; goes with it
};
