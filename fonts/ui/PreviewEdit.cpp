/*
 * Implements the sample text edit: a frameless, word-wrapping plain text edit whose colours come
 * from its owner and which, once a bitmap face is set, paints its text itself through that face
 * instead of Qt's font rendering. The text colour is kept both in the palette and in m_style, so
 * the face draws in the same colour Qt would use. In that mode the caret is also painted by hand,
 * in the face's own metrics.
 */
#include "fonts/ui/PreviewEdit.h"

#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>

PreviewEdit::PreviewEdit(QWidget* parent) : QPlainTextEdit(parent)
{
    setFrameStyle(QFrame::NoFrame);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

void PreviewEdit::SetColors(Color text, Color back)
{
    QPalette pal = palette();
    pal.setColor(QPalette::Text, QColor(RedOf(text), GreenOf(text), BlueOf(text)));
    pal.setColor(QPalette::Base, QColor(RedOf(back), GreenOf(back), BlueOf(back)));
    setPalette(pal);
    // The bitmap face draws with m_style.color, so it has to follow the palette's text colour.
    m_style.color = pal.color(QPalette::Text);
    viewport()->update();
}

void PreviewEdit::SetBitmapFace(std::shared_ptr<BitmapFontFace> face, int pixelHeight,
                                const BitmapFontFace::Style& style)
{
    m_face = std::move(face);
    m_pixelHeight = pixelHeight;
    m_style = style;
    // A colour in the passed style is replaced: the palette's text colour wins.
    m_style.color = palette().color(QPalette::Text);
    viewport()->update();
}

void PreviewEdit::SetEditMargin(int margin) { document()->setDocumentMargin(margin); }

void PreviewEdit::keyPressEvent(QKeyEvent* event)
{
    // Escape is accepted rather than passed on, so a parent dialog such as the big viewer does not
    // close on it.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void PreviewEdit::paintEvent(QPaintEvent* event)
{
    if (!m_face) {
        QPlainTextEdit::paintEvent(event);
        return;
    }
    // The whole viewport is drawn into an image filled with the Base colour, then copied to the
    // screen in one step.
    QImage canvas(viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    canvas.fill(palette().color(QPalette::Base));
    const int margin = static_cast<int>(document()->documentMargin());
    const int lineHeight = m_face->LineHeight(m_pixelHeight);
    // The scroll bar counts lines, so the text moves up by whole lines: margin 4, scroll value 3
    // and line height 16 put the first line at y = 4 - 48 = -44.
    const int firstLine = verticalScrollBar()->value();
    // Wrapped at the edit's width, as the edit wraps every other font.
    const int wrapWidth = std::max(1, viewport()->width() - 2 * margin);
    const QString text = toPlainText();
    m_face->DrawText(canvas, QPoint(margin, margin - firstLine * lineHeight), text, m_pixelHeight,
                     m_style, wrapWidth);
    QPainter p(viewport());
    p.drawImage(0, 0, canvas);
    if (hasFocus() && !isReadOnly()) {
        // The caret sits after the cursor's part of its line, in the file's own metrics.
        const QTextCursor cursor = textCursor();
        const QString paragraph = cursor.block().text();
        // Counted in code points, not UTF-16 units, so a surrogate pair counts as one column.
        const int column =
            static_cast<int>(paragraph.left(cursor.positionInBlock()).toUcs4().size());
        const auto lines = m_face->LayOut(text, m_pixelHeight, m_style.bold, wrapWidth);
        int row = 0;
        // Picks the last laid-out line of the cursor's paragraph that starts at or before the
        // column; with lines of that paragraph starting at 0 and 12 and column 15, the second wins
        // and x = margin + Advance(15) - Advance(12).
        for (int i = 0; i < static_cast<int>(lines.size()); ++i)
            if (lines[i].paragraph == cursor.blockNumber() && lines[i].first <= column)
                row = i;
        // If no line matched, row stays 0 and the caret goes on the first laid-out line.
        const int lineStart = lines.empty() ? 0 : lines[static_cast<std::size_t>(row)].first;
        const int x = margin + m_face->Advance(paragraph, column, m_pixelHeight, m_style.bold) -
                      m_face->Advance(paragraph, lineStart, m_pixelHeight, m_style.bold);
        const int y = margin + (row - firstLine) * lineHeight;
        p.fillRect(QRect(x, y, 1, lineHeight), m_style.color);
    }
}
