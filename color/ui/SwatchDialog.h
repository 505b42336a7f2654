#pragma once
#include "base/Color.h"

#include <QDialog>
#include <QImage>

class SwatchPalette;
class QLabel;

// A small tool window showing one swatch palette. The colour under the cursor
// shows in a 25 x 25 preview box that follows it; a click hands it on
// (colorPicked). It hides and shows with the main window.
class SwatchDialog : public QDialog {
    Q_OBJECT
public:
    explicit SwatchDialog(QWidget* parent);
    ~SwatchDialog() override;

    // Loads palette `bitmapId` (150 Adobe, 151 Mac, 152 Web) and sizes the
    // window to it.
    void InitPalette(int bitmapId, const QString& title);

    void OnPaletteMouseMove(QPoint pos);
    void OnPalettePress(QPoint pos);
    QWidget* PreviewBox() const { return m_preview; }
    const QImage& Picture() const { return m_picture; }

signals:
    // A click on the palette: the colour under it.
    void colorPicked(Color color);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QImage m_picture;
    SwatchPalette* m_palette;
    QWidget* m_preview;
};
