#pragma once
#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QPoint>
#include <QSize>
#include <QString>

#include <map>
#include <memory>
#include <vector>

// A Windows bitmap font (.fon or .fnt), read and drawn through FreeType's
// own FNT driver. Qt lists such a file's family but draws another font in
// its place; drawing its glyphs here is how its own pixels reach the screen.
// Each size the file holds (a "strike") is one face; a request for a height
// is served by the largest strike not taller than it, else the smallest, and
// a request past the largest strike by that strike scaled by the whole
// multiple that fits, as raster fonts are scaled on the platform they come
// from. Bold is the same glyphs smeared one pixel to the right.
class BitmapFontFace {
public:
    ~BitmapFontFace();
    BitmapFontFace(const BitmapFontFace&) = delete;
    BitmapFontFace& operator=(const BitmapFontFace&) = delete;

    // Null when the file is missing, unreadable or not a Windows FNT font.
    static std::shared_ptr<BitmapFontFace> Open(const QString& path);
    // The same from the file's bytes, read already; `path` only names it.
    static std::shared_ptr<BitmapFontFace> Open(const QString& path, const QByteArray& bytes);

    QString FamilyName() const { return m_family; }
    QString Path() const { return m_path; }
    std::vector<int> StrikeHeights() const;

    struct Style {
        QColor color = Qt::black;
        bool bold = false;
        bool italic = false;
        bool underline = false;
    };
    // One line as drawn: code points [first, first + count) of paragraph
    // `paragraph` (paragraphs split at "\n", "\r" dropped).
    struct TextLine {
        int paragraph = 0;
        int first = 0;
        int count = 0;
    };
    // The lines of `text`, wrapped after the last blank that fits in
    // `wrapWidth` pixels (inside a word that does not fit by itself: after
    // the last character that fits); `wrapWidth` 0 breaks at "\n" only.
    std::vector<TextLine> LayOut(const QString& text, int pixelHeight, bool bold,
                                 int wrapWidth = 0) const;
    // Size of `text` at `pixelHeight` (0: the file's first strike).
    QSize TextSize(const QString& text, int pixelHeight, bool bold = false,
                   int wrapWidth = 0) const;
    int LineHeight(int pixelHeight) const;
    // Width of the first `count` code points of `paragraphText`.
    int Advance(const QString& paragraphText, int count, int pixelHeight, bool bold) const;
    // Draws `text` with its top-left corner at `topLeft` into `target`.
    void DrawText(QImage& target, QPoint topLeft, const QString& text, int pixelHeight,
                  const Style& style, int wrapWidth = 0) const;
    // The text alone on a transparent image of its own size.
    QImage RenderText(const QString& text, int pixelHeight, const Style& style) const;

private:
    struct Glyph {
        QImage mask;  // Format_Alpha8, 255 where a pixel is set
        int left = 0;
        int top = 0;  // rows above the baseline
        int advance = 0;
    };
    struct Strike;
    // A strike and the whole multiple it is drawn at.
    struct Scaled {
        const Strike* strike;
        int scale;
    };

    BitmapFontFace() = default;
    Scaled StrikeFor(int pixelHeight) const;
    int AdvanceOf(const Scaled& at, char32_t code, bool bold) const;
    const Glyph* GlyphOf(const Strike& strike, char32_t code) const;

    void* m_library = nullptr;  // FT_Library, kept out of the header
    QByteArray m_bytes;         // what the faces read from, while they live
    QString m_path;
    QString m_family;
    std::vector<std::unique_ptr<Strike>> m_strikes;  // by height, smallest first
};
