#include "fonts/ui/PreviewEdit.h"

#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

CPreviewEdit::CPreviewEdit(QWidget* parent) : QPlainTextEdit(parent)
{
    setFrameStyle(QFrame::NoFrame);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

void CPreviewEdit::SetColors(Color text, Color back)
{
    QPalette pal = palette();
    pal.setColor(QPalette::Text, QColor(RedOf(text), GreenOf(text), BlueOf(text)));
    pal.setColor(QPalette::Base, QColor(RedOf(back), GreenOf(back), BlueOf(back)));
    setPalette(pal);
    m_style.color = pal.color(QPalette::Text);
    viewport()->update();
}

void CPreviewEdit::SetBitmapFace(std::shared_ptr<BitmapFontFace> face, int pixelHeight,
                                 const BitmapFontFace::Style& style)
{
    m_face = std::move(face);
    m_pixelHeight = pixelHeight;
    m_style = style;
    m_style.color = palette().color(QPalette::Text);
    viewport()->update();
}

void CPreviewEdit::SetEditMargin(int margin)
{
    document()->setDocumentMargin(margin);
}

void CPreviewEdit::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void CPreviewEdit::paintEvent(QPaintEvent* event)
{
    if (!m_face) {
        QPlainTextEdit::paintEvent(event);
        return;
    }
    QImage canvas(viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    canvas.fill(palette().color(QPalette::Base));
    const int margin = static_cast<int>(document()->documentMargin());
    const int lineHeight = m_face->LineHeight(m_pixelHeight);
    const int firstLine = verticalScrollBar()->value();
    m_face->DrawText(canvas, QPoint(margin, margin - firstLine * lineHeight), toPlainText(),
                     m_pixelHeight, m_style);
    QPainter p(viewport());
    p.drawImage(0, 0, canvas);
    if (hasFocus() && !isReadOnly()) {
        // The caret sits after the cursor's part of its line, in the file's own metrics.
        const QTextCursor cursor = textCursor();
        const QString before = cursor.block().text().left(cursor.positionInBlock());
        const int x = margin + (before.isEmpty() ? 0 : m_face->TextSize(before, m_pixelHeight, m_style.bold).width());
        const int y = margin + (cursor.blockNumber() - firstLine) * lineHeight;
        p.fillRect(QRect(x, y, 1, lineHeight), m_style.color);
    }
}
