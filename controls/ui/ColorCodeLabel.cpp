#include "controls/ui/ColorCodeLabel.h"

#include "platform/Clipboard.h"

#include <QMouseEvent>
#include <QToolTip>

CColorCodeLabel::CColorCodeLabel(const QString& text, QWidget* parent) : QLabel(parent)
{
    setCursor(Qt::PointingHandCursor);
    setTextFormat(Qt::PlainText);
    SetCodeText(text);
}

void CColorCodeLabel::FormatColor(const Color& color)
{
    m_color = color;
    m_hasColor = true;
    if (m_formatter)
        SetCodeText(m_formatter(color));
}

void CColorCodeLabel::SetFormatter(Formatter formatter)
{
    m_formatter = std::move(formatter);
    if (m_hasColor)
        FormatColor(m_color);
}

void CColorCodeLabel::SetCodeText(const QString& text)
{
    m_text = text;
    setText(text);
}

void CColorCodeLabel::SetTipText(const QString& text)
{
    setToolTip(text);
}

void CColorCodeLabel::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        SetClipboardText(m_text);
        emit copied(m_text);
    }
    QToolTip::hideText();
    QLabel::mousePressEvent(event);
}
