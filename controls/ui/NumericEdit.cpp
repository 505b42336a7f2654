/*
 * An integer edit box with a drop arrow drawn in its right margin that opens a SlideWindow popup.
 * m_value, m_minimum and m_maximum are the shared state: typed characters are filtered through
 * AcceptsTypedChar, edited text is parsed and clamped, and the popup's tracking and final values
 * overwrite m_value and the text. m_state chooses the arrow image and whether typing and clicks
 * are filtered.
 */
#include "controls/ui/NumericEdit.h"

#include "controls/core/NumericEditRules.h"
#include "controls/ui/SlideWnd.h"
#include "res/Artwork.h"
#include "res/ArtworkIds.h"

#include <QKeyEvent>
#include <QPainter>

namespace {

constexpr int kArrowWidth = 13;
constexpr int kArrowBitmap = art::kArrows;
constexpr QRgb kArrowMask = 0xFF0000FFu;  // pure blue is transparent
constexpr QColor kArrowFace(212, 208, 200);

// Normal, pressed and disabled arrows, 7 x 4 each, from the glyph strip; a
// plain drawn triangle while the strip is missing.
void LoadArrowImages(QImage (&images)[3])
{
    const QImage strip = LoadBitmapResource(kArrowBitmap);
    for (int i = 0; i < 3; ++i) {
        // A strip at least 21 x 4 holds three 7-pixel cells side by side; cell i starts at x = 7i.
        if (strip.width() >= 21 && strip.height() >= 4) {
            images[i] = ApplyMaskColor(strip.copy(i * 7, 0, 7, 4), kArrowMask);
            continue;
        }
        QImage img(7, 4, QImage::Format_ARGB32);
        img.fill(Qt::transparent);
        const QRgb ink = i == 2 ? qRgb(160, 160, 160) : qRgb(0, 0, 0);
        // The fallback triangle: row r runs from x = r to 6 - r, so the rows hold 7, 5, 3 and 1
        // pixels, with the tip pointing down.
        for (int row = 0; row < 4; ++row)
            for (int x = row; x < 7 - row; ++x)
                img.setPixel(x, row, ink);
        images[i] = img;
    }
}

}  // namespace

NumericEdit::NumericEdit(QWidget* parent) : QLineEdit(parent)
{
    LoadArrowImages(m_arrowImages);
    setFrame(false);
    setMouseTracking(true);
    m_slide = new SlideWindow(this);
    connect(m_slide, &SlideWindow::valueTracking, this, &NumericEdit::OnSlideTracking);
    connect(m_slide, &SlideWindow::valueChanged, this, &NumericEdit::OnSlideChanged);
    connect(this, &QLineEdit::textEdited, this, &NumericEdit::OnTextEdited);
    UpdateArrowRect();
}

NumericEdit::~NumericEdit() = default;

void NumericEdit::Attach()
{
    m_value = std::clamp(m_value, m_minimum, m_maximum);
    ShowValue();
    emit valueChanged(m_value);
}

bool NumericEdit::SetValue(int value)
{
    if (value < m_minimum || value > m_maximum)
        return false;
    m_value = value;
    ShowValue();
    emit valueChanged(m_value);
    return true;
}

void NumericEdit::SetRange(int maximum, int minimum)
{
    if (maximum < minimum)
        return;
    m_maximum = maximum;
    m_minimum = minimum;
    // At most one of these fires, since maximum >= minimum; the text is refreshed either way.
    if (m_value > m_maximum) {
        m_value = m_maximum;
        emit valueChanged(m_value);
    }
    if (m_value < m_minimum) {
        m_value = m_minimum;
        emit valueChanged(m_value);
    }
    ShowValue();
}

void NumericEdit::ShowValue() { setText(QString::number(m_value)); }

void NumericEdit::keyPressEvent(QKeyEvent* event)
{
    const QString text = event->text();
    // Only single printable characters are filtered. Editing keys, shortcuts with Ctrl or Alt, and
    // every key while disabled go straight to the line edit.
    const bool typed = text.size() == 1 && text[0].isPrint();
    if (!typed || m_state == ArrowDisabled ||
        (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    // The span the character would replace: the selection, or an empty span at the cursor.
    const int start = hasSelectedText() ? selectionStart() : cursorPosition();
    const int end =
        hasSelectedText() ? selectionStart() + static_cast<int>(selectedText().size()) : start;
    if (AcceptsTypedChar(this->text(), start, end, text[0], m_minimum, m_maximum))
        QLineEdit::keyPressEvent(event);
    else
        event->accept();
}

void NumericEdit::OnTextEdited(const QString& text)
{
    // Pasted or typed text: the value is clamped, the text keeps what was entered.
    m_value = std::clamp(LeadingNumber(text), m_minimum, m_maximum);
    emit valueChanged(m_value);
}

void NumericEdit::focusInEvent(QFocusEvent* event)
{
    QLineEdit::focusInEvent(event);
    selectAll();
}

void NumericEdit::resizeEvent(QResizeEvent* event)
{
    QLineEdit::resizeEvent(event);
    UpdateArrowRect();
}

void NumericEdit::UpdateArrowRect()
{
    // The arrow takes the rightmost 13 pixels at full height, and the right text margin grows to
    // at least 14 so the text never runs under it.
    m_arrowRect = QRect(width() - kArrowWidth, 0, kArrowWidth, height());
    QMargins margins = textMargins();
    margins.setRight(std::max(margins.right(), kArrowWidth + 1));
    setTextMargins(margins);
}

void NumericEdit::changeEvent(QEvent* event)
{
    QLineEdit::changeEvent(event);
    if (event->type() == QEvent::EnabledChange) {
        const ArrowState wanted = isEnabled() ? ArrowNormal : ArrowDisabled;
        // The state changes only when the disabled condition flips, so an enable event does not
        // reset a pressed arrow to normal.
        if ((m_state == ArrowDisabled) != (wanted == ArrowDisabled)) {
            m_state = wanted;
            update(m_arrowRect.adjusted(-1, 0, 0, 0));
        }
    }
}

void NumericEdit::mouseMoveEvent(QMouseEvent* event)
{
    setCursor(m_arrowRect.contains(event->position().toPoint()) ? Qt::PointingHandCursor
                                                                : Qt::IBeamCursor);
    QLineEdit::mouseMoveEvent(event);
}

void NumericEdit::mousePressEvent(QMouseEvent* event)
{
    QLineEdit::mousePressEvent(event);
    // Base handling runs first, so the press also places the cursor. The popup opens only on a
    // left click inside the arrow while enabled.
    if (event->button() == Qt::LeftButton && m_arrowRect.contains(event->position().toPoint()) &&
        m_state != ArrowDisabled)
        OpenSlide();
}

void NumericEdit::OpenSlide()
{
    QRect rect(mapToGlobal(m_arrowRect.topLeft()), m_arrowRect.size());
    m_state = ArrowPressed;
    update();
    // The arrow shows pressed until the popup reports its final value; if Open refuses, it reverts
    // at once.
    if (!m_slide->Open(rect, m_maximum, m_minimum, m_value)) {
        m_state = ArrowNormal;
        update();
    }
}

void NumericEdit::OnSlideTracking(int value)
{
    m_value = value;
    ShowValue();
    selectAll();
    emit valueTracking(m_value);
}

void NumericEdit::OnSlideChanged(int value)
{
    m_value = value;
    ShowValue();
    selectAll();
    // Back to normal, or to disabled if the edit was disabled while the popup was open.
    m_state = isEnabled() ? ArrowNormal : ArrowDisabled;
    update();
    emit valueChanged(m_value);
}

void NumericEdit::paintEvent(QPaintEvent* event)
{
    QLineEdit::paintEvent(event);
    QPainter p(this);
    p.fillRect(m_arrowRect.adjusted(-1, 0, 0, 0), kArrowFace);
    p.setPen(Qt::white);
    p.setBrush(Qt::NoBrush);
    p.drawRect(m_arrowRect.adjusted(0, 0, -1, -1));
    // Pressed uses image 1 and disabled image 2, following the order of LoadArrowImages and not
    // the enum values.
    const int index = m_state == ArrowNormal ? 0 : m_state == ArrowPressed ? 1 : 2;
    // Centres the 7 x 4 image: with the arrow at x 87 and 13 wide, x = (87 + 87 + 13) / 2 - 3 =
    // 90.
    const int x = (m_arrowRect.left() + m_arrowRect.left() + m_arrowRect.width()) / 2 - 3;
    const int y = (m_arrowRect.top() + m_arrowRect.top() + m_arrowRect.height()) / 2 - 2;
    p.drawImage(x, y, m_arrowImages[index]);
}
