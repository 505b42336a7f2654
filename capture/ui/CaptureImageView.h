#pragma once
#include "capture/core/ImagePanning.h"

#include <QImage>
#include <QWidget>

class CaptureImageView;

// Paints the pane's picture pixel for pixel on the screen: at a scale above
// 1 it is ShownSize() logical pixels, each picture pixel one device pixel.
// On X11 it and the pane paint straight onto their own windows, so the
// picture is held once, not again in the window's backing store.
class CaptureImagePane : public QWidget {
    Q_OBJECT
public:
    explicit CaptureImagePane(CaptureImageView* pane);
    QPaintEngine* paintEngine() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    CaptureImageView* m_pane;
};

// The pane of a captured-image window: it owns the window's copy of the
// picture and pans it when the user drags.
class CaptureImageView : public QWidget {
    Q_OBJECT
public:
    static constexpr int kTop = 25;          // below the button row
    static constexpr int kBottomSpace = 45;  // buttons and status bar together

    explicit CaptureImageView(QWidget* parent);

    // The pane's own copy of `source` (implicitly shared: no pixels are copied
    // until one side changes).
    void SetImage(const QImage& source);
    const QImage& Image() const { return m_image; }
    bool HasImage() const { return !m_image.isNull(); }
    // The picture's size in this window's logical pixels.
    QSize ShownSize() const;
    // The window's client became cx x cy.
    void OnParentSize(int cx, int cy);

    QPoint Scroll() const { return m_pan.Scroll(); }
    QPoint PicturePos() const;
    CaptureImagePane* Picture() const { return m_picture; }
    QPaintEngine* paintEngine() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QImage m_image;
    ImagePanning m_pan;
    bool m_dragging = false;
    CaptureImagePane* m_picture;
};
