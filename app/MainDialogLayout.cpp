#include "app/MainDialog.h"

#include "app/MainMenus.h"
#include "color/core/CodeStyle.h"
#include "controls/ui/ColorCodeLabel.h"
#include "controls/ui/ImageButton.h"
#include "platform/DesktopServices.h"

#include <QLabel>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>

namespace {

struct ControlRect {
    int id;
    int x, y, width, height;
};

// Client pixels below the menu bar; the toolbar and panels are placed where
// they are made.
constexpr ControlRect kBottomRow[] = {
    {1068, 2, 268, 18, 20},    // Convert button
    {1000, 28, 268, 60, 20},   // hex label
    {1001, 90, 268, 137, 20},  // code-style label
    {1057, 2, 268, 150, 20},   // font status
    {1054, 163, 268, 20, 20},  // bold indicator
    {1055, 185, 268, 20, 20},  // italic indicator
    {1056, 207, 268, 20, 20},  // underline indicator
};

// Etched lines above and below the toolbar.
constexpr QRect kToolbarEdge(2, 0, 226 - 2, 62);

void Place(QWidget* widget, int id)
{
    widget->setProperty("controlId", id);
    for (const ControlRect& r : kBottomRow)
        if (r.id == id)
            widget->setGeometry(r.x, r.y, r.width, r.height);
}

const QString kCopyTip = QStringLiteral("Click it will copy to clicpboard.");

CColorCodeLabel::Formatter CodeStyleFormatter(CodeStyle style)
{
    return [style](Color color) { return QString::fromStdString(FormatCodeText(color, style)); };
}

}  // namespace

void CMainDialog::CreateBottomRow()
{
    QWidget* client = ClientArea();
    m_convertButton = new CImageButton(client);
    m_convertButton->LoadArtwork(188);
    m_convertButton->SetTipText(QStringLiteral("View Style "));
    Place(m_convertButton, ID_CONVERT);
    connect(m_convertButton, &CImageButton::clicked, this, [this] { SendCommand(ID_CONVERT); });

    m_hexLabel = new CColorCodeLabel(QStringLiteral("#FFFFFF"), client);
    m_hexLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_hexLabel->SetTipText(kCopyTip);
    Place(m_hexLabel, 1000);
    m_codeStyleLabel = new CColorCodeLabel(QStringLiteral(" RGB (255,255,255)"), client);
    m_codeStyleLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_codeStyleLabel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    m_codeStyleLabel->SetTipText(kCopyTip);
    m_codeStyleLabel->SetFormatter(CodeStyleFormatter(GetCodeStyle()));
    Place(m_codeStyleLabel, 1001);

    m_fontStatus = new QLabel(QStringLiteral("Font:"), client);
    m_fontStatus->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    Place(m_fontStatus, 1057);
    for (int i = 0; i < 3; ++i) {
        m_styleIndicators[i] = new QLabel(client);
        m_styleIndicators[i]->setAlignment(Qt::AlignCenter);
        Place(m_styleIndicators[i], 1054 + i);
    }
}

void CMainDialog::PlaceWindow()
{
    const QRect work = GetWorkArea();
    const QRect frame = frameGeometry();
    const int frameHeight = frame.height() - height();
    const int windowHeight = height() + (frameHeight > 0 ? frameHeight : 0);
    const QPoint at(work.right() + 1 - 380, (work.bottom() + 1 - windowHeight) / 2);
    if (frame.topLeft() != at)
        move(at);
}

void CMainDialog::ShowColorCodeLine(bool show)
{
    for (QWidget* w : {static_cast<QWidget*>(m_convertButton), static_cast<QWidget*>(m_hexLabel),
                       static_cast<QWidget*>(m_codeStyleLabel)})
        w->setVisible(show);
}

void CMainDialog::ShowColor(Color color)
{
    m_codeStyleLabel->FormatColor(color);
    m_hexLabel->SetCodeText(QString::fromStdString(FormatHexText(color)));
}

void CMainDialog::ShowFontInfoLine(bool show)
{
    m_fontStatus->setVisible(show);
    for (QLabel* indicator : m_styleIndicators)
        indicator->setVisible(show);
}

void CMainDialog::SetFontNameText(const QString& text)
{
    m_fontStatus->setText(text);
}

void CMainDialog::SetFontStyleIndicator(int index, bool on)
{
    static const char* const kMarks[] = {"B", "I", "U"};
    if (index < 0 || index > 2 || !m_styleIndicators[index])
        return;
    m_styleIndicators[index]->setText(on ? QString::fromLatin1(kMarks[index]) : QString());
}

void CMainDialog::ShowConvertMenu()
{
    const QPoint topLeft = m_convertButton->mapToGlobal(QPoint(0, 0));
    MenuState state;
    state.checked = [this](int id) { return static_cast<unsigned>(id) == m_codeStyleId; };
    const int id = TrackPopupMenu(kCodeStyleMenu, QPoint(topLeft.x(), topLeft.y() - 108), state, this);
    if (id != 0)
        SendCommand(id);
}

void CMainDialog::OnCodeStyle(int id)
{
    CodeStyle style;
    if (const CodeStyleInfo* info = FindCodeStyleByCommand(static_cast<unsigned>(id)))
        style = info->style;
    else if (const MoreCodeStyleInfo* more = FindMoreCodeStyleByCommand(static_cast<unsigned>(id)))
        style = more->style;
    else
        return;
    m_codeStyleId = static_cast<unsigned>(id);
    SetGlobalCodeStyle(style);
    m_codeStyleLabel->SetFormatter(CodeStyleFormatter(style));
}

void CMainDialog::paintEvent(QPaintEvent* event)
{
    CMenuBarDialog::paintEvent(event);
    QPainter painter(this);
    const QRect edge = kToolbarEdge.translated(ClientArea()->pos());
    // An etched edge: a shadow line with a light line under it.
    const QColor dark = palette().color(QPalette::Dark);
    const QColor light = palette().color(QPalette::Light);
    for (int y : {edge.top(), edge.bottom() - 1}) {
        painter.setPen(dark);
        painter.drawLine(edge.left(), y, edge.right(), y);
        painter.setPen(light);
        painter.drawLine(edge.left(), y + 1, edge.right(), y + 1);
    }
}
