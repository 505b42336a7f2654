#pragma once
#include <QAbstractButton>
#include <QPixmap>
#include <QRgb>

#include <array>
#include <cstdint>

// A push button drawn entirely from its three images (one bitmap strip of
// normal, hover and pressed images side by side), with no background of
// its own so the dialog's skin shows through. It gives a command (clicked())
// only when released while the mouse still rests on it; a double click draws
// it pressed and its release gives one command. Hover and leave are told
// through hovered() and left(). Tab reaches it; Space or Return then gives
// its command.
class ImageButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit ImageButton(QWidget* parent = nullptr);

    // The strip `bitmapId`, drawn for this screen's scale, cut and masked as
    // the artwork table describes it; the button takes the size of one image.
    bool LoadArtwork(int bitmapId);
    // Uses the first three images of `strip` (cut `imageSize` wide, in
    // logical pixels: a strip drawn at 2x is cut at twice the size); pixels
    // of `maskColor` (0x00BBGGRR) are see-through.
    bool SetImageStrip(const QImage& strip, QSize imageSize, std::uint32_t maskColor);
    void SetTipText(const QString& text);

    bool IsHovered() const { return m_hover; }
    // Which image shows: 0 normal, 1 hover, 2 pressed.
    int ImageIndex() const;

    QSize sizeHint() const override;

    // The keys that give a focused control's command: Space, Return, Enter.
    static bool IsActivationKey(int key);

signals:
    void hovered();
    void left();

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    void SetHover(bool hover);
    // `mask` as a QRgb; kNoMask keeps every pixel.
    bool SetMaskedStrip(const QImage& strip, QSize imageSize, QRgb mask);

    std::array<QPixmap, 3> m_images;
    bool m_hasImages = false;
    bool m_hover = false;
    bool m_pressed = false;
};
