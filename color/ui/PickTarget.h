#pragma once
#include <QCursor>
#include <QWidget>

#include <memory>

class DesktopPointerPick;

// The window through which the user picks a colour anywhere on the screen.
// Without a compositor a see-through window shows black, so this is a tiny
// window off the screen that holds a pointer grab: the live desktop stays
// visible and every mouse move over the whole screen comes here. Created
// once, then only shown (pick) and hidden (click, Stop Pick). Where the
// session gives no pointer grab (Wayland), the platform's overlay takes the
// pointer instead and this window stays hidden.
class PickTarget : public QWidget {
    Q_OBJECT
public:
    explicit PickTarget(QWidget* parent = nullptr);
    ~PickTarget() override;

    // Shows the window and takes the pointer and the keyboard.
    void StartPick();
    bool IsPicking() const { return isVisible() || m_overlayPicking; }

    // With a size (SampleArea.h) the menu offers the sample sizes after its
    // own items, that one checked; 0 (the default) offers none.
    void SetSampleSize(int size) { m_sampleSize = size; }
    int SampleSize() const { return m_sampleSize; }

    // The commands of the pick window's context menu.
    static constexpr int kStopPick = 32778;
    static constexpr int kContinuePick = 32779;
    // The sample size items: this plus the size.
    static constexpr int kSampleSizeBase = 33000;

    // The point a click or Return would pick now (device pixels).
    QPoint PickPoint() const { return m_point; }

signals:
    // Every move of the pick point (the mouse, or an arrow key), in device
    // pixels of the desktop.
    void pickPoint(QPoint screenPoint);
    // A left click (or Return or Space) ended the pick at this point
    // (device pixels).
    void picked(QPoint screenPoint);
    // Stop Pick (or Esc) ended the pick.
    void stopped();
    // A sample size was chosen in the menu (SampleSize() is that size now).
    void sampleSizeChosen(int size);

protected:
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void ShowContextMenu(QPoint screenPoint);
    void Grab();
    void StopPick();

    bool StartOverlay();
    // An arrow moves the point, and the pointer with it.
    void StepPoint(QKeyEvent* event);

    QCursor m_cursor;
    std::unique_ptr<DesktopPointerPick> m_overlay;
    bool m_overlayChecked = false;
    bool m_overlayPicking = false;
    QPoint m_point;
    int m_sampleSize = 0;
};
