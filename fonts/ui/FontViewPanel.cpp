/*
 * Builds the font panel: the font list, a point-size edit, a preview edit and seven image buttons
 * placed from kButtons, with every button routed through OnCommand. Every change of font, style or
 * size goes through UpdatePreviewFont. It builds a LogFont from the list's selection and from the
 * panel's style flags, point size and print quality. That font goes to the big viewer's edit while
 * the viewer is open, and to the panel's own preview otherwise. SetUpControls picks the starting
 * font and applies it.
 */
#include "fonts/ui/FontViewPanel.h"

#include "controls/ui/DialogKeys.h"
#include "controls/ui/ImageButton.h"
#include "controls/ui/NumericEdit.h"
#include "controls/ui/StripedBrush.h"
#include "fonts/core/BitmapFontFace.h"
#include "fonts/core/FontFamilyTable.h"
#include "fonts/ui/BigViewerDialog.h"
#include "fonts/ui/FontListBox.h"
#include "fonts/ui/PreviewEdit.h"
#include "res/ArtworkIds.h"

#include <QApplication>

#include <algorithm>
#include <QFontInfo>
#include <QKeyEvent>
#include <QPainter>
#include <QShowEvent>

namespace {

// Each button is placed 25 pixels to the right of the one before it, on the row at y 31 beside the
// size edit.
constexpr ImageButtonPlace kButtons[] = {
    {FontViewPanel::IDC_BOLD, art::kBold, {50, 31}, "Blod"},
    {FontViewPanel::IDC_ITALIC, art::kItalic, {75, 31}, "Italic"},
    {FontViewPanel::IDC_UNDERLINE, art::kUnderline, {100, 31}, "Line"},
    {FontViewPanel::IDC_COLOR, art::kTextColor, {125, 31}, "Color"},
    {FontViewPanel::IDC_BACKCOLOR, art::kBackColor, {150, 31}, "Back"},
    {FontViewPanel::IDC_ADDFONT, art::kAddFont, {175, 31}, "Add User Fonts"},
    {FontViewPanel::IDC_PREVIEW, art::kBigViewer, {200, 31}, "Big Viewer"},
};

constexpr QRect kFontListRect(1, 1, 222, 20);  // 280 high with the list dropped
constexpr QRect kSizeEditRect(4, 32, 41, 19);
constexpr QRect kPreviewRect(4, 57, 216, 138);

const QString kSampleText = QStringLiteral(
    "Quorvane Software \r\nABCDEFGHIJKLMNOPQRSTUVWXYZ\r\nabcdefghijklmnopqrstuvwxyz\r\n"
    "1234567890!@#$%^&*()-+<>;:'\"{}[]|\\/?,._=");

}  // namespace

FontViewPanel::FontViewPanel(QWidget* mainWindow) : QWidget(mainWindow)
{
    setObjectName(QStringLiteral("fontview"));
    resize(225, 200);
    CreateControls();
}

FontViewPanel::~FontViewPanel()
{
    // The viewer is disconnected first so none of its signals reach this panel while it is being
    // torn down; the delete runs the viewer's destructor, which stores its geometry.
    if (m_bigViewer) {
        m_bigViewer->disconnect(this);
        delete m_bigViewer.data();
    }
}

void FontViewPanel::CreateControls()
{
    // The client rectangle is cached for painting and refreshed on every resize.
    m_client = rect();
    m_fontList = new FontListBox(this);
    m_fontList->setGeometry(kFontListRect);
    m_sizeEdit = new NumericEdit(this);
    m_sizeEdit->setGeometry(kSizeEditRect);
    // The text keeps clear of the slide arrow at the right. The line edit
    // adds 2 pixels of its own on each side, so the text runs from x 3 to 24:
    // room for "100".
    m_sizeEdit->setTextMargins(1, 4, 15, 1);
    m_preview = new PreviewEdit(this);
    m_preview->setGeometry(kPreviewRect);
    m_sizeFrame = kSizeEditRect.adjusted(-1, -1, 1, 1);
    m_previewFrame = kPreviewRect.adjusted(-1, -1, 1, 1);
    m_sizeEdit->SetRange(100, 0);
    m_sizeEdit->SetValue(10);
    m_buttons = ImageButtonTable(kButtons, this);
    for (const ImageButtonPlace& place : kButtons)
        connect(m_buttons.Find(place.id), &ImageButton::clicked, this,
                [this, id = place.id] { OnCommand(id); });
    // The sample's "\r\n" pairs become single newlines before they reach the edit.
    m_preview->setPlainText(QString(kSampleText).remove(QLatin1Char('\r')));
    m_preview->SetColors(m_textColor, m_backColor);
    // activated fires only on a choice made by the user, not on setCurrentIndex, so SetUpControls
    // calls OnFontSelChange itself.
    connect(m_fontList, &QComboBox::activated, this, [this](int) { OnFontSelChange(); });
    connect(m_sizeEdit, &NumericEdit::valueChanged, this, &FontViewPanel::OnSizeChanged);
    // Both the committed value and the value while it is tracked update the preview, so the sample
    // follows the size as it changes.
    connect(m_sizeEdit, &NumericEdit::valueTracking, this, &FontViewPanel::OnSizeChanged);
}

void FontViewPanel::SetUpControls()
{
    // The desktop's own UI family stands in where "Tahoma" is not installed,
    // so the sample is never left without a font.
    if (m_fontList->SelectFontByName(QStringLiteral("Tahoma")) < 0)
        m_fontList->SelectFontByName(QFontInfo(QApplication::font()).family());
    OnFontSelChange();
}

ImageButton* FontViewPanel::Button(int id) const { return m_buttons.Find(id); }

bool FontViewPanel::OnCommand(int buttonId)
{
    switch (buttonId) {
    // The style index is 0 for bold, 1 for italic and 2 for underline, into m_style.
    case IDC_BOLD: ToggleStyle(0); return true;
    case IDC_ITALIC: ToggleStyle(1); return true;
    case IDC_UNDERLINE: ToggleStyle(2); return true;
    case IDC_COLOR: OnTextColor(); return true;
    case IDC_BACKCOLOR: OnBackColor(); return true;
    case IDC_ADDFONT: OnAddFont(); return true;
    case IDC_PREVIEW: OnPreview(); return true;
    default: return false;
    }
}

void FontViewPanel::OnFontSelChange()
{
    // The type text is sent to the listener before the preview font changes.
    emit fontNameText(FontTypeText(m_fontList->GetSelectedFontType()));
    UpdatePreviewFont();
}

void FontViewPanel::UpdatePreviewFont()
{
    LogFont lf;
    // With no selection, neither preview and neither stored font changes.
    if (!m_fontList->GetSelectedLogFont(&lf))
        return;
    lf.weight = m_style[0] ? FW_BOLD : 0;
    lf.italic = m_style[1] != 0;
    lf.underline = m_style[2] != 0;
    lf.quality = QualityForPrintIndex(m_printQuality, lf.quality);
    // The height comes from the panel's logical DPI at the chosen point size, while the list's own
    // entries use 9 points at screen DPI.
    lf.height = HeightForPoints(m_pointSize, logicalDpiX());
    PreviewEdit* target = m_preview;
    // While the viewer is open, only m_bigViewerFont is updated, so the panel's own preview keeps
    // its last font.
    if (m_bBigViewerOpen && m_bigViewer) {
        target = m_bigViewer->Edit();
        m_bigViewer->ShowFontName(lf.faceName);
        m_bigViewer->ShowFontSize(m_pointSize);
        m_bigViewerFont = lf;
    } else {
        m_previewFont = lf;
    }
    const std::shared_ptr<BitmapFontFace> bitmap = m_fontList->SelectedBitmapFace();
    if (bitmap) {
        // The edit draws the file's own glyphs; its text layout runs on a font
        // Qt can measure, of their line height (Qt cannot measure the file).
        QFont measured = font();
        // -lf.height is passed to the bitmap face as its size. The face's line height at that size
        // becomes the pixel size, and at least 1 pixel is used.
        measured.setPixelSize(std::max(1, bitmap->LineHeight(-lf.height)));
        target->setFont(measured);
    } else {
        // An empty face name falls back to the panel's own font.
        target->setFont(lf.faceName.isEmpty() ? font() : ToQFont(lf));
    }
    BitmapFontFace::Style style;
    style.bold = m_style[0] != 0;
    style.italic = m_style[1] != 0;
    style.underline = m_style[2] != 0;
    // A null face is passed too; the edit is told about it even when Qt draws the font itself.
    target->SetBitmapFace(bitmap, -lf.height, style);
    // The viewer's margin is set again after its edit gets a new font.
    if (m_bBigViewerOpen && m_bigViewer)
        m_bigViewer->SetEditMargin(5);
}

void FontViewPanel::ToggleStyle(int index)
{
    int& on = m_style[static_cast<std::size_t>(index)];
    // Any value other than 1 becomes 1, so the flag ends up as 0 or 1.
    on = on == 1 ? 0 : 1;
    emit fontStyleIndicator(index, on != 0);
    UpdatePreviewFont();
}

void FontViewPanel::OnSizeChanged(int value)
{
    // A hidden panel ignores the edit: its size only counts once shown.
    if (!isVisible())
        return;
    // The cast keeps only 8 bits, so values from 0 to 255 carry over exactly.
    m_pointSize = static_cast<std::uint8_t>(value);
    UpdatePreviewFont();
}

void FontViewPanel::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // The stripes start one pixel down and cover the rest of the client area.
    p.fillRect(m_client.adjusted(0, 1, 0, 0), StripedBrush());
    // An etched edge: a grey line with a white one inside it.
    const QRect r = m_client.adjusted(0, 0, -1, -1);
    p.setPen(QColor(160, 160, 160));
    p.drawRect(r.adjusted(0, 0, -1, -1));
    p.setPen(Qt::white);
    p.drawRect(r.adjusted(1, 1, 0, 0));
    p.setPen(QColor(212, 208, 200));
    p.setBrush(Qt::white);
    // White boxes with a light grey edge are drawn one pixel outside the size edit and the
    // preview, framing them.
    p.drawRect(m_sizeFrame.adjusted(0, 0, -1, -1));
    p.drawRect(m_previewFrame.adjusted(0, 0, -1, -1));
}

void FontViewPanel::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_client = rect();
}

void FontViewPanel::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Show and hide events that the window system sends on its own (spontaneous ones) are not
    // reported; only the program's own show and hide calls toggle the info line.
    if (!event->spontaneous())
        emit fontInfoLineShown(true);
}

void FontViewPanel::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    if (!event->spontaneous())
        emit fontInfoLineShown(false);
}

void FontViewPanel::keyPressEvent(QKeyEvent* event)
{
    // Neither key closes anything from inside the panel.
    if (SwallowEnterAndEsc(event))
        return;
    // Every other key goes to the base class.
    QWidget::keyPressEvent(event);
}
