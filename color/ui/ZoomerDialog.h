#pragma once
#include "color/core/ZoomerAim.h"
#include "color/core/ZoomerRules.h"

#include <QDialog>
#include <QImage>
#include <QPointer>
#include <QTimer>

#include <functional>
#include <memory>
#include <utility>

class DesktopPointerPick;
class QMenuBar;
class ZoomerToggle;

// The zoomer: a free, resizable, always-on-top window that shows the screen
// round the pointer enlarged 2 to 16 times, redrawn by a timer whenever the
// pointer moved (or at every tick in Live speed). Its menu bar (Zoom, Speed)
// is there only while the pointer is over the window. Factor, speed and the
// last window's place are kept for the run by the ZoomerToggle that opened it.
// Where the screen does not tell where the pointer is (Wayland), the user
// aims it instead (ZoomerAim): a click on the view, then a click on what to
// magnify; until then the view says so.
class ZoomerDialog : public QDialog {
    Q_OBJECT
public:
    // `owner` holds the Zoomer button, `buttonRect` is the button on screen;
    // the outline animations run between it and the window. `toggle` outlives
    // the window.
    ZoomerDialog(ZoomerToggle& toggle, QWidget* owner, const QRect& buttonRect);
    ~ZoomerDialog() override;

    // Places the window (saved place or the work area's bottom-right corner)
    // and starts the timer; returns the frame rectangle it chose.
    QRect InitDialog();
    // One timer tick with the pointer at `cursor` (device pixels of the desktop).
    void OnTick(QPoint cursor);
    // A command of menu 185.
    void OnCommand(int id);
    // The outline between the Zoomer button and this window, when the
    // owner's button is on screen.
    void AnimateZoomerOutline(bool opening);
    // Ends the window without the closing outline (its owner plays it).
    void DestroyWindow();

    // The area below the menu bar, in window coordinates.
    QRect ClientRect() const;
    QMenuBar* MenuBar() const { return m_menuBar; }
    bool IsMenuShown() const { return m_menuShown; }
    const QImage& Picture() const { return m_picture; }
    QRect LastSource() const { return m_source; }
    int TickCount() const { return m_ticks; }
    int TimerPeriod() const { return m_timer.interval(); }
    const ZoomerAim& Aim() const { return m_aim; }
    // How to aim this zoomer, shown on the view until it was aimed; empty
    // where it follows the pointer.
    const QString& AimHint() const { return m_hint; }
    // Until the first tick after the window manager framed the window, the
    // default place may still move by the frame's size.
    bool PlacementPending() const { return m_placePending; }

    static constexpr QSize kTemplateClient{200, 150};

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void BuildMenuBar();
    void UpdateHint();
    void FinishPlacement();
    void SetMenuShown(bool shown);
    void CheckMenuItems();
    bool MenuPopupOpen() const;
    void StartAiming();
    void EndAiming();

    ZoomerToggle& m_toggle;
    QPointer<QWidget> m_owner;
    QRect m_buttonInOwner;
    QMenuBar* m_menuBar = nullptr;
    QTimer m_timer;
    QPoint m_lastCursor{-1000000, -1000000};
    QRect m_source;
    QImage m_picture;
    ZoomerAim m_aim{true, {}};
    std::unique_ptr<DesktopPointerPick> m_overlay;  // while aiming
    QString m_hint;
    bool m_menuShown = false;
    bool m_animateOnClose = true;
    bool m_placePending = false;
    QMargins m_guessedMargins;
    int m_ticks = 0;
};

// The Zoomer button's side of the zoomer, for the run: the open window and
// what the next one starts from. Made by the main window and kept while it
// lives, so it outlives every zoomer window.
class ZoomerToggle {
public:
    // Whether a zoomer window exists (the tray shows "Exit Zoomer" then).
    bool IsOpen() const { return m_open; }
    // The open zoomer window, or null.
    ZoomerDialog* Window() const { return m_window; }
    ZoomerSettings& Settings() { return m_settings; }
    // Opens a zoomer with the outline from `buttonRect` (screen coordinates)
    // of `owner`, or closes the open one with the outline back to it.
    void Toggle(QWidget* owner, const QRect& buttonRect);
    // Called whenever a zoomer window opens or goes.
    void SetOpenChanged(std::function<void()> handler) { m_openChanged = std::move(handler); }

private:
    friend class ZoomerDialog;
    void Closed(ZoomerDialog* window);

    ZoomerSettings m_settings;
    // The window manager's frame round the last zoomer, so the next one can
    // be placed by its frame before the manager has framed it.
    QMargins m_frameMargins;
    ZoomerDialog* m_window = nullptr;
    bool m_open = false;
    std::function<void()> m_openChanged;
};
