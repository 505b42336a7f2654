#pragma once
#include "base/Color.h"
#include "fonts/core/BitmapFontFace.h"

#include <QPlainTextEdit>

#include <memory>

// The multi-line sample edit of the font panel and of the big viewer. Return
// starts a new line; Escape does nothing. Its colours are the owner's. With a
// Windows bitmap font selected, the text is drawn through FreeType from the
// font file itself, since Qt would show another font in its place.
class PreviewEdit : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit PreviewEdit(QWidget* parent = nullptr);

    void SetColors(Color text, Color back);
    // Null face: Qt draws the text in the edit's font.
    void SetBitmapFace(std::shared_ptr<BitmapFontFace> face, int pixelHeight,
                       const BitmapFontFace::Style& style);
    const BitmapFontFace* BitmapFace() const { return m_face.get(); }
    // Room between the edit's client edges and its text.
    void SetEditMargin(int margin);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    std::shared_ptr<BitmapFontFace> m_face;
    int m_pixelHeight = 0;
    BitmapFontFace::Style m_style;
};
