#pragma once
#include "controls/ui/ImageButtonTable.h"
#include "controls/ui/ToolPanel.h"

#include <QImage>
#include <QRect>
#include <QWidget>

class CaptureImageDialog;
class ImageButton;
class WindowCaptureButton;
class QLabel;

// The capture tool of the main window: region capture on a frozen screen,
// full-screen capture, window capture by dragging the top-left picture, and
// the Zoomer and Desktop Icon buttons. Each capture opens its own
// captured-image window. The windows behind Zoomer and Desktop Icon belong
// to their own subsystems: the panel only announces the clicks and offers
// the outline animation between a button and such a window.
class CapturePanel : public QWidget, public ToolPanel {
    Q_OBJECT
public:
    enum : int {
        ID_STATUS = 1035,
        ID_USER_CUSTOM = 1017,
        ID_FULL_SCREEN = 1025,
        ID_WINDOW_CAPTURE = 1033,
        ID_ZOOMER = 1060,
        ID_DESKTOP_ICON = 1070,
    };
    static constexpr int kGrabPauseMs = 250;

    // `mainWindow` is hidden around captures (null: nothing is hidden).
    CapturePanel(QWidget* mainWindow, QWidget* parent);

    QWidget* Widget() override { return this; }
    // A button's command by its id, as the main window forwards it.
    Q_INVOKABLE bool OnCommand(int buttonId) override;

    void OnRegionCapture();
    void OnFullScreenCapture();
    void OnWindowCaptureDone();
    // A new captured-image window for `image`, shown; null for no image.
    CaptureImageDialog* OpenImageWindow(const QImage& image);

    // The screen rectangle of a button (for the outline animations).
    QRect ButtonScreenRect(int buttonId) const;
    // The outline travelling between the Zoomer (or Desktop Icon) button and
    // `windowRect`: towards the window when opening, back otherwise. Nothing
    // happens while the button is not visible.
    void AnimateZoomerOutline(bool opening, const QRect& windowRect);
    void AnimateDeskIconOutline(bool opening, const QRect& windowRect);

    QString StatusText() const;
    ImageButton* Button(int buttonId) const;
    WindowCaptureButton* DragButton() const { return m_dragButton; }

signals:
    void zoomerRequested(QRect buttonRect);
    void deskIconRequested(QRect buttonRect);
    void imageWindowOpened(CaptureImageDialog* window);

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void CreateControls();
    void HideMainForGrab();
    void ShowMainAgain();
    void AnimateButtonOutline(int buttonId, bool opening, const QRect& windowRect);

    QWidget* m_main;
    QImage m_background;
    QImage m_stripes;
    QImage m_capture;
    int m_backgroundId = 0;
    QLabel* m_status = nullptr;
    WindowCaptureButton* m_dragButton = nullptr;
    ImageButtonTable m_buttons;
};
