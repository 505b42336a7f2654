#pragma once
#include <QImage>
#include <QLineEdit>

class SlideWindow;

// A single-line edit for a whole number in a fixed range, with an arrow
// inside its right edge that opens a popup slider. Typing only lets through
// characters that keep the number in range. The parent learns of every change
// through valueTracking (while dragging) and valueChanged (a value was set).
class NumericEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit NumericEdit(QWidget* parent = nullptr);
    ~NumericEdit() override;

    // The first report of the value, once the parent listens: clamps it into
    // the range, shows it and sends valueChanged.
    void Attach();
    // False (and nothing changes) when `value` lies outside the range.
    bool SetValue(int value);
    // Ignored when maximum < minimum; a value outside is pulled in (and reported).
    void SetRange(int maximum, int minimum);
    int Value() const { return m_value; }
    int Maximum() const { return m_maximum; }
    int Minimum() const { return m_minimum; }

    enum ArrowState { ArrowDisabled = 0, ArrowNormal = 1, ArrowPressed = 2 };
    ArrowState State() const { return m_state; }
    QRect ArrowRect() const { return m_arrowRect; }
    SlideWindow* SlidePopup() const { return m_slide; }

signals:
    void valueTracking(int value);
    void valueChanged(int value);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void UpdateArrowRect();
    void ShowValue();
    void OnTextEdited(const QString& text);
    void OnSlideTracking(int value);
    void OnSlideChanged(int value);
    void OpenSlide();

    int m_value = 0;
    int m_maximum = 100;
    int m_minimum = -100;
    ArrowState m_state = ArrowNormal;
    QRect m_arrowRect;
    QImage m_arrowImages[3];  // normal, pressed, disabled
    SlideWindow* m_slide = nullptr;
};
