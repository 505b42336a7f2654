/*
 * The row of controls under the colour pick panel: a button to choose the code style, a hex label
 * and a code label. Follow connects it to a panel. After that, each colour change updates both
 * labels, and a copy from either label passes the shown colour to the panel's RecordColor.
 * SetCodeStyle swaps the formatter that the code label uses.
 */
#include "color/ui/ColorCodeLine.h"

#include "color/ui/ColorPickPanel.h"
#include "controls/ui/ColorCodeLabel.h"
#include "controls/ui/ImageButton.h"
#include "res/ArtworkIds.h"

namespace {

// Places inside the line (the client area's x minus the line's 2).
constexpr QRect kConvertRect(0, 0, 18, 20);
// The hex label starts at 26, leaving a gap after the button, and the code label starts at 88, two
// pixels past the hex label's end at 86.
constexpr QRect kHexRect(26, 0, 60, 20);
constexpr QRect kCodeRect(88, 0, 137, 20);

const QString kCopyTip = QStringLiteral("Click it will copy to clicpboard.");

ColorCodeLabel* MakeLabel(const QString& text, int id, const QRect& rect, QWidget* parent)
{
    auto* label = new ColorCodeLabel(text, parent);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    label->SetTipText(kCopyTip);
    label->setProperty("controlId", id);
    label->setGeometry(rect);
    return label;
}

}  // namespace

ColorCodeLine::ColorCodeLine(QWidget* parent) : QWidget(parent)
{
    setGeometry(kRect);
    m_convert = new ImageButton(this);
    m_convert->LoadArtwork(art::kConvert);
    m_convert->SetTipText(QStringLiteral("View Style "));
    m_convert->setProperty("controlId", ID_CONVERT);
    m_convert->setGeometry(kConvertRect);
    m_convert->setAccessibleName(QStringLiteral("Convert"));
    m_convert->setAccessibleDescription(QStringLiteral("Choose the style of the code beside it"));
    connect(m_convert, &ImageButton::clicked, this, &ColorCodeLine::convertClicked);
    // Placeholder texts until the first colour arrives through ShowColor.
    m_hex = MakeLabel(QStringLiteral("#FFFFFF"), ID_HEX, kHexRect, this);
    m_code = MakeLabel(QStringLiteral(" RGB (255,255,255)"), ID_CODE, kCodeRect, this);
    m_code->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    // Installs the formatter for the starting style, so the code label can format before any style
    // change.
    SetCodeStyle(m_style);
}

void ColorCodeLine::Follow(ColorPickPanel* panel)
{
    connect(panel, &ColorPickPanel::colorChanged, this, &ColorCodeLine::ShowColor);
    connect(panel, &ColorPickPanel::codeLineShown, this, &QWidget::setVisible);
    // Tab comes here after the panel's last control, as the line lies below it.
    setTabOrder(panel->LastInTabOrder(), m_convert);
    // The chain runs convert button, hex label, code label.
    setTabOrder(m_convert, m_hex);
    setTabOrder(m_hex, m_code);
    for (ColorCodeLabel* label : {m_hex, m_code})
        connect(label, &ColorCodeLabel::copied, panel,
                [this, panel] { panel->RecordColor(m_color); });
}

void ColorCodeLine::ShowColor(Color color)
{
    m_color = color;
    m_code->FormatColor(color);
    // The hex label shows the hex form whatever the chosen style.
    m_hex->SetCodeText(QString::fromStdString(FormatHexText(color)));
}

void ColorCodeLine::SetCodeStyle(CodeStyle style)
{
    m_style = style;
    // The style is captured by value, so the label keeps formatting in it until the next
    // SetCodeStyle call.
    m_code->SetFormatter(
        [style](Color color) { return QString::fromStdString(FormatCodeText(color, style)); });
}
