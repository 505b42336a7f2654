#include "controls/ui/ColorCodeLabel.h"

#include "controls/ui/AccessibleRole.h"
#include "controls/ui/ImageButton.h"
#include "platform/Clipboard.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QToolTip>

ColorCodeLabel::ColorCodeLabel(const QString& text, QWidget* parent) : QLabel(parent)
{
    setCursor(Qt::PointingHandCursor);
    setTextFormat(Qt::PlainText);
    // Tab reaches it and Space or Return copies, as a click does; a screen
    // reader hears it as a button named by its code, its tip saying what a
    // click does.
    setFocusPolicy(Qt::TabFocus);
    SetAccessibleRole(this, QAccessible::Button);
    SetCodeText(text);
}

void ColorCodeLabel::FormatColor(const Color& color)
{
    m_color = color;
    m_hasColor = true;
    if (m_formatter)
        SetCodeText(m_formatter(color));
}

void ColorCodeLabel::SetFormatter(Formatter formatter)
{
    m_formatter = std::move(formatter);
    if (m_hasColor)
        FormatColor(m_color);
}

void ColorCodeLabel::SetCodeText(const QString& text)
{
    m_text = text;
    setText(text);
    setAccessibleName(text.trimmed());
    FitText();
}

void ColorCodeLabel::resizeEvent(QResizeEvent* event)
{
    QLabel::resizeEvent(event);
    FitText();
}

// Width the text may take in `font`: the contents less the margins and the
// indent a framed label keeps at its aligned side.
int ColorCodeLabel::TextRoom(const QFont& font) const
{
    int indent = this->indent();
    if (indent < 0)
        indent = frameWidth() > 0 ? QFontMetrics(font).horizontalAdvance(QLatin1Char('x')) / 2 : 0;
    return contentsRect().width() - 2 * margin() - indent;
}

void ColorCodeLabel::FitText()
{
    if (!testAttribute(Qt::WA_Resized) || width() <= 0)
        return;  // not placed yet: its size says nothing
    // The label's own font first: the codes that fit keep the dialog's look.
    const QFont base = m_fitted ? m_baseFont : font();
    const auto fits = [this](const QFont& f) {
        return QFontMetrics(f).horizontalAdvance(m_text) <= TextRoom(f);
    };
    if (fits(base)) {
        if (m_fitted) {
            m_fitted = false;
            setFont(m_baseWasSet ? m_baseFont : QFont());  // QFont(): inherit again
        }
        return;
    }
    if (!m_fitted) {
        m_baseFont = base;
        m_baseWasSet = testAttribute(Qt::WA_SetFont);
        m_fitted = true;
    }
    QFont fitted = base;
    fitted.setStretch(QFont::Condensed);
    int pixels = QFontInfo(base).pixelSize();
    constexpr int kSmallestPixels = 7;
    while (!fits(fitted) && pixels > kSmallestPixels)
        fitted.setPixelSize(--pixels);
    setFont(fitted);
}

void ColorCodeLabel::SetTipText(const QString& text) { setToolTip(text); }

void ColorCodeLabel::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        Copy();
    QToolTip::hideText();
    QLabel::mousePressEvent(event);
}

void ColorCodeLabel::keyPressEvent(QKeyEvent* event)
{
    if (!ImageButton::IsActivationKey(event->key()))
        return QLabel::keyPressEvent(event);
    if (!event->isAutoRepeat())
        Copy();
    event->accept();
}

void ColorCodeLabel::Copy()
{
    SetClipboardText(m_text);
    emit copied(m_text);
}
