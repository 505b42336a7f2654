#pragma once
#include <QWidget>

// The 120 x 14 popup slider of a numeric edit: 101 positions over the edit's
// range. Drags report valueTracking; the release, a click elsewhere, focus
// loss or the application going inactive close it and report valueChanged.
class SlideWindow : public QWidget {
    Q_OBJECT
public:
    explicit SlideWindow(QWidget* ownerEdit);

    // `rect` is the arrow's rectangle in screen coordinates on entry and the
    // popup's on return. False when the range has no width to slide over.
    bool Open(QRect& rect, int maximum, int minimum, int value);
    bool IsOpen() const { return m_open; }
    int Position() const { return m_position; }
    int CurrentValue() const;
    // Commits the thumb's value and hides the popup (only while open).
    void Close();

signals:
    void valueTracking(int value);
    void valueChanged(int value);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    bool m_open = false;
    int m_position = 0;
    int m_maximum = 0;
    int m_minimum = 0;
};
