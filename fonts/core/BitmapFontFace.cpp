/*
 * Loads a Windows FNT font through FreeType from an in-memory copy of the file, keeping one
 * FT_Face per strike, sorted by height. StrikeFor picks a strike and a whole-number scale for a
 * requested height. GlyphOf renders each glyph once into a cached 8-bit mask. LayOut breaks text
 * into lines; TextSize measures those lines and DrawText paints them, and both call LayOut with
 * the same arguments so their line breaks agree. The bytes and the library must outlive every
 * face, and the destructor releases the faces first.
 */
#include "fonts/core/BitmapFontFace.h"

#include "fonts/core/FontScan.h"

#include <QPainter>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_FONT_FORMATS_H

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

// A damaged file can claim any metrics; no real bitmap font comes near these.
constexpr int kMaxGlyphSide = 1024;
// RenderText returns a null image for text larger than this in either direction.
constexpr int kMaxImageSide = 16384;
// Caps the multiple a huge pixel height can scale the largest strike by.
constexpr int kMaxScale = 16;

// Accepts 0 through 1024 inclusive.
bool Plausible(int value) { return value >= 0 && value <= kMaxGlyphSide; }

}  // namespace

struct BitmapFontFace::Strike {
    FT_Face face = nullptr;
    int height = 0;
    int ascent = 0;
    int lineHeight = 0;
    bool unicode = false;
    // Mutable so the const GlyphOf can fill the cache; failed lookups are cached too, as empty
    // glyphs.
    mutable std::map<char32_t, Glyph> glyphs;
};

BitmapFontFace::~BitmapFontFace()
{
    // Each face is released before the library it was created from.
    for (auto& strike : m_strikes)
        FT_Done_Face(strike->face);
    if (m_library)
        FT_Done_FreeType(static_cast<FT_Library>(m_library));
}

std::shared_ptr<BitmapFontFace> BitmapFontFace::Open(const QString& path)
{
    const std::optional<QByteArray> bytes = ReadFontFile(path);
    return bytes ? Open(path, *bytes) : nullptr;
}

std::shared_ptr<BitmapFontFace> BitmapFontFace::Open(const QString& path, const QByteArray& bytes)
{
    // The constructor is private, so make_shared cannot reach it.
    std::shared_ptr<BitmapFontFace> font(new BitmapFontFace);
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0)
        return nullptr;
    // Stored at once, so each early return below frees the library through the destructor.
    font->m_library = library;
    font->m_path = path;
    // The faces read straight from this buffer (FreeType does not copy it), so it must live in the
    // font, not in the caller's array.
    font->m_bytes = bytes;
    const auto* data = reinterpret_cast<const FT_Byte*>(font->m_bytes.constData());
    const auto size = static_cast<FT_Long>(font->m_bytes.size());
    FT_Face first = nullptr;
    if (FT_New_Memory_Face(library, data, size, 0, &first) != 0)
        return nullptr;
    const char* format = FT_Get_Font_Format(first);
    const FT_Long count = first->num_faces;
    // Only a Windows FNT font with at least one size is taken. The first face is freed here by
    // hand because it is not yet held by any strike.
    if (!format || std::strcmp(format, "Windows FNT") != 0 || first->num_fixed_sizes < 1) {
        FT_Done_Face(first);
        return nullptr;
    }
    font->m_family = QString::fromLatin1(first->family_name ? first->family_name : "");
    // Each face index in the file is one strike; index 0 reuses the face already opened.
    for (FT_Long index = 0; index < count; ++index) {
        FT_Face face = first;
        if (index > 0 && FT_New_Memory_Face(library, data, size, index, &face) != 0)
            continue;
        auto strike = std::make_unique<Strike>();
        strike->face = face;
        // A Strike has no destructor, so a face that is dropped has to be freed by hand before
        // `continue`.
        if (face->num_fixed_sizes < 1 || FT_Select_Size(face, 0) != 0) {
            FT_Done_Face(face);
            continue;
        }
        // Without a Unicode map the first charmap is used, and codes then go through in the file's
        // own single-byte encoding.
        strike->unicode = FT_Select_Charmap(face, FT_ENCODING_UNICODE) == 0;
        if (!strike->unicode && face->num_charmaps > 0)
            FT_Set_Charmap(face, face->charmaps[0]);
        strike->height = face->available_sizes[0].height;
        // FreeType size metrics are 26.6 fixed point; shifting by 6 gives whole pixels.
        strike->ascent = static_cast<int>(face->size->metrics.ascender >> 6);
        // At least 1, so consecutive lines never share a baseline.
        strike->lineHeight = std::max(1, static_cast<int>(face->size->metrics.height >> 6));
        if (!Plausible(strike->height) || !Plausible(strike->ascent) ||
            !Plausible(strike->lineHeight)) {
            FT_Done_Face(face);
            continue;
        }
        font->m_strikes.push_back(std::move(strike));
    }
    if (font->m_strikes.empty())
        return nullptr;
    // Stable, so strikes of equal height keep their order in the file; StrikeFor depends on this
    // ascending order.
    std::stable_sort(font->m_strikes.begin(), font->m_strikes.end(),
                     [](const auto& a, const auto& b) { return a->height < b->height; });
    return font;
}

std::vector<int> BitmapFontFace::StrikeHeights() const
{
    std::vector<int> heights;
    for (const auto& strike : m_strikes)
        heights.push_back(strike->height);
    return heights;
}

BitmapFontFace::Scaled BitmapFontFace::StrikeFor(int pixelHeight) const
{
    // Zero or a negative height means the smallest strike, unscaled.
    if (pixelHeight <= 0)
        return {m_strikes.front().get(), 1};
    const Strike* best = m_strikes.front().get();
    // With strikes 8, 10 and 12: a request for 11 gets 10, and one for 6 gets nothing not taller,
    // so it keeps the smallest, 8.
    for (const auto& strike : m_strikes) {
        if (strike->height <= pixelHeight)
            best = strike.get();
    }
    const Strike* largest = m_strikes.back().get();
    // A request for 30 reaches the largest strike, 12, and is drawn at 30 / 12 = 2, so 24 pixels.
    // A request for 13 gets scale 1. A zero height skips the division.
    if (best == largest && largest->height > 0)
        return {largest, std::clamp(pixelHeight / largest->height, 1, kMaxScale)};
    return {best, 1};
}

const BitmapFontFace::Glyph* BitmapFontFace::GlyphOf(const Strike& strike, char32_t code) const
{
    const auto found = strike.glyphs.find(code);
    if (found != strike.glyphs.end())
        return &found->second;
    FT_Face face = strike.face;
    // Without a Unicode map the file's own (single-byte) codes are used.
    const FT_ULong charCode = strike.unicode || code < 256 ? code : '?';
    FT_UInt index = FT_Get_Char_Index(face, charCode);
    // Index 0 means the glyph is missing, and '?' stands in for it (code 0 in a one-glyph face). A
    // blank is never substituted.
    if (index == 0 && face->num_glyphs > 0 && code != ' ')
        index = FT_Get_Char_Index(face, static_cast<FT_ULong>(face->num_glyphs > 1 ? '?' : 0));
    // If loading or the checks fail, this default glyph is cached: it has a null mask, draws
    // nothing and advances 0.
    Glyph glyph;
    if (FT_Load_Glyph(face, index, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO) == 0 &&
        Plausible(static_cast<int>(face->glyph->bitmap.width)) &&
        Plausible(static_cast<int>(face->glyph->bitmap.rows)) &&
        Plausible(static_cast<int>(face->glyph->advance.x >> 6)) &&
        std::abs(face->glyph->bitmap_left) <= kMaxGlyphSide &&
        std::abs(face->glyph->bitmap_top) <= kMaxGlyphSide) {
        const FT_GlyphSlot slot = face->glyph;
        const FT_Bitmap& bm = slot->bitmap;
        glyph.left = slot->bitmap_left;
        glyph.top = slot->bitmap_top;
        glyph.advance = static_cast<int>(slot->advance.x >> 6);
        const int w = static_cast<int>(bm.width);
        const int h = static_cast<int>(bm.rows);
        // At least 1 x 1, so an inkless glyph such as a blank still has a non-null, all-clear
        // mask.
        glyph.mask = QImage(std::max(w, 1), std::max(h, 1), QImage::Format_Alpha8);
        glyph.mask.fill(0);
        for (int y = 0; y < h; ++y) {
            // pitch is the byte length of one source row, which may be longer than the row's
            // pixels need.
            const unsigned char* row = bm.buffer + y * bm.pitch;
            uchar* out = glyph.mask.scanLine(y);
            for (int x = 0; x < w; ++x) {
                // In mono mode there are 8 pixels per byte, high bit first: x = 10 reads byte 1
                // with mask 0x80 >> 2 = 0x20. Grey modes are thresholded at 128.
                const bool on = bm.pixel_mode == FT_PIXEL_MODE_MONO
                                    ? (row[x >> 3] & (0x80 >> (x & 7))) != 0
                                    : row[x] >= 128;
                out[x] = on ? 255 : 0;
            }
        }
    }
    // std::map nodes never move, so the returned pointer stays valid as the cache grows.
    return &strike.glyphs.emplace(code, std::move(glyph)).first->second;
}

int BitmapFontFace::LineHeight(int pixelHeight) const
{
    const Scaled at = StrikeFor(pixelHeight);
    return at.strike->lineHeight * at.scale;
}

int BitmapFontFace::AdvanceOf(const Scaled& at, char32_t code, bool bold) const
{
    // The scaled advance plus one pixel when bold, matching the pen step in DrawText.
    return GlyphOf(*at.strike, code)->advance * at.scale + (bold ? 1 : 0);
}

namespace {

QStringList Paragraphs(const QString& text)
{
    // Dropping "\r" makes "a\r\nb" split like "a\nb" into "a" and "b"; a trailing "\n" yields a
    // final empty paragraph.
    return QString(text).remove(QLatin1Char('\r')).split(QLatin1Char('\n'));
}

}  // namespace

int BitmapFontFace::Advance(const QString& paragraphText, int count, int pixelHeight,
                            bool bold) const
{
    const Scaled at = StrikeFor(pixelHeight);
    // Counted in code points, so a surrogate pair counts as one character.
    const QList<uint> codes = paragraphText.toUcs4();
    int x = 0;
    for (int i = 0; i < count && i < codes.size(); ++i)
        x += AdvanceOf(at, codes[i], bold);
    return x;
}

std::vector<BitmapFontFace::TextLine> BitmapFontFace::LayOut(const QString& text, int pixelHeight,
                                                             bool bold, int wrapWidth) const
{
    const Scaled at = StrikeFor(pixelHeight);
    std::vector<TextLine> lines;
    const QStringList paragraphs = Paragraphs(text);
    for (int p = 0; p < paragraphs.size(); ++p) {
        const QList<uint> codes = paragraphs[p].toUcs4();
        const int n = static_cast<int>(codes.size());
        int first = 0;
        // The do-while gives each paragraph at least one line, so an empty paragraph adds a line
        // with count 0.
        do {
            int x = 0;
            int end = first;
            int afterBlank = -1;  // where the line may break: after its last blank
            while (end < n) {
                const int w = AdvanceOf(at, codes[end], bold);
                // A blank may hang past the edge; anything else wraps once the line holds something.
                if (wrapWidth > 0 && x + w > wrapWidth && end > first && codes[end] != ' ')
                    break;
                x += w;
                if (codes[end] == ' ')
                    afterBlank = end + 1;
                ++end;
            }
            // Example: six-pixel glyphs, wrapWidth 30, "ab cdef". The scan stops before 'e' at end
            // 5 (30 + 6 > 30); afterBlank is 3, so the line is "ab " and the next line starts at
            // 'c'. With no blank after `first`, the cut stays mid-word.
            if (end < n && afterBlank > first)
                end = afterBlank;
            lines.push_back({p, first, end - first});
            first = end;
        } while (first < n);
    }
    return lines;
}

QSize BitmapFontFace::TextSize(const QString& text, int pixelHeight, bool bold, int wrapWidth) const
{
    const Scaled at = StrikeFor(pixelHeight);
    const QStringList paragraphs = Paragraphs(text);
    const std::vector<TextLine> lines = LayOut(text, pixelHeight, bold, wrapWidth);
    int width = 0;
    for (const TextLine& line : lines) {
        // Paragraphs is split the same way LayOut splits it, so line.paragraph indexes the same
        // list.
        const QList<uint> codes = paragraphs[line.paragraph].toUcs4();
        int x = 0;
        for (int i = line.first; i < line.first + line.count; ++i)
            x += AdvanceOf(at, codes[i], bold);
        width = std::max(width, x);
    }
    // Two lines of a 13-pixel line height drawn at scale 2 give a height of 52.
    return QSize(width, static_cast<int>(lines.size()) * at.strike->lineHeight * at.scale);
}

void BitmapFontFace::DrawText(QImage& target, QPoint topLeft, const QString& text, int pixelHeight,
                              const Style& style, int wrapWidth) const
{
    const Scaled at = StrikeFor(pixelHeight);
    const Strike& strike = *at.strike;
    const int k = at.scale;
    const QStringList paragraphs = Paragraphs(text);
    QPainter p(&target);
    // The first baseline lies the scaled ascent below the top edge; each line moves it down by one
    // scaled line height.
    int baseline = topLeft.y() + strike.ascent * k;
    for (const TextLine& line : LayOut(text, pixelHeight, style.bold, wrapWidth)) {
        const QList<uint> codes = paragraphs[line.paragraph].toUcs4();
        int x = topLeft.x();
        for (int i = line.first; i < line.first + line.count; ++i) {
            const Glyph& glyph = *GlyphOf(strike, codes[i]);
            // A damaged file's tiny strike may hold a huge glyph: scaled, it stays unreal and undrawn.
            const bool drawable =
                glyph.mask.width() * k <= kMaxGlyphSide && glyph.mask.height() * k <= kMaxGlyphSide;
            if (!glyph.mask.isNull() && drawable) {
                // The glyph is filled with the colour, then cleared wherever the mask is off,
                // which leaves transparent premultiplied pixels.
                QImage ink(glyph.mask.size(), QImage::Format_ARGB32_Premultiplied);
                ink.fill(style.color);
                for (int y = 0; y < ink.height(); ++y) {
                    const uchar* m = glyph.mask.constScanLine(y);
                    auto* px = reinterpret_cast<QRgb*>(ink.scanLine(y));
                    for (int c = 0; c < ink.width(); ++c)
                        if (m[c] == 0)
                            px[c] = 0;
                }
                if (k > 1)
                    ink = ink.scaled(ink.size() * k, Qt::IgnoreAspectRatio, Qt::FastTransformation);
                const int left = x + glyph.left * k;
                const int top = baseline - glyph.top * k;
                if (style.italic) {
                    // Slant by shifting each row: a quarter pixel per row above the baseline.
                    for (int y = 0; y < ink.height(); ++y) {
                        // With the baseline at 20, the row at 12 shifts (20 - 12) / 4 = 2 to the
                        // right. The row at 22 gives -2 / 4 = 0, since integer division truncates,
                        // so only rows four or more below the baseline lean left.
                        const int shift = (baseline - (top + y)) / 4;
                        p.drawImage(QPoint(left + shift, top + y), ink,
                                    QRect(0, y, ink.width(), 1));
                        if (style.bold)
                            p.drawImage(QPoint(left + shift + 1, top + y), ink,
                                        QRect(0, y, ink.width(), 1));
                    }
                } else {
                    p.drawImage(QPoint(left, top), ink);
                    if (style.bold)
                        p.drawImage(QPoint(left + 1, top), ink);
                }
            }
            // The same step as AdvanceOf, so the drawn width matches TextSize.
            x += glyph.advance * k + (style.bold ? 1 : 0);
        }
        // The underline is k pixels thick, runs from the left edge to the pen's end and lies k
        // pixels below the baseline; empty lines get none.
        if (style.underline && x > topLeft.x())
            p.fillRect(QRect(topLeft.x(), baseline + k, x - topLeft.x(), k), style.color);
        baseline += strike.lineHeight * k;
    }
}
QImage BitmapFontFace::RenderText(const QString& text, int pixelHeight, const Style& style) const
{
    // Measured without wrapping, as DrawText is called below.
    const QSize size = TextSize(text, pixelHeight, style.bold);
    if (size.width() > kMaxImageSide || size.height() > kMaxImageSide)
        return {};
    // Italic widens the image by a quarter of its height to leave room for the slant.
    QImage image(QSize(std::max(size.width() + (style.italic ? size.height() / 4 : 0), 1),
                       std::max(size.height(), 1)),
                 QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    DrawText(image, QPoint(0, 0), text, pixelHeight, style);
    return image;
}
