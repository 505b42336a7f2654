/*
 * Builds and runs the colour pick panel. The three numeric edits hold the current colour, and each
 * edit change goes through Publish, which repaints the well, emits colorChanged and writes the
 * colour into the selected user slot. Screen picks, swatch windows, the history window, slots and
 * the colour dialog all feed colours back through SetEditsFromColor, so each lands in the edits
 * and is published from there. The owner connects to the signals before calling SetUpControls,
 * which loads the slots and sample size and publishes the first colours. Swatch and history
 * windows are separate windows owned by the main window, stacked along its right edge.
 */
#include "color/ui/ColorPickPanel.h"

#include "res/ArtworkIds.h"
#include "settings/DataDirectory.h"
#include "color/ui/ColorDialogEx.h"
#include "color/ui/ColorWell.h"
#include "color/ui/HistoryDialog.h"
#include "color/core/CustomColors.h"
#include "color/ui/MagnifierView.h"
#include "color/ui/PickTarget.h"
#include "color/ui/ScreenSample.h"
#include "color/core/PickSettings.h"
#include "color/ui/SwatchDialog.h"
#include "color/core/SwatchPictures.h"
#include "color/ui/UserColorCell.h"
#include "controls/ui/DialogFont.h"
#include "controls/ui/ImageButton.h"
#include "controls/ui/NumericEdit.h"
#include "controls/ui/StripedBrush.h"
#include "platform/ScreenAccess.h"
#include "res/Artwork.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

namespace {

// Dialog units of the panel's template in pixels: x * 3 / 2, y * 13 / 8.
constexpr QRect Dlu(int x, int y, int w, int h)
{
    // Integer division truncates: Dlu(83, 7, 26, 12) gives x 124, y 11, width 39 and height 19.
    return {x * 3 / 2, y * 13 / 8, w * 3 / 2, h * 13 / 8};
}

// Look of one channel's edit and its caption; kEdits is in red, green, blue order, the same order
// as m_edits, and CreateControls and paintEvent both index it by channel.
struct EditLook {
    QRect rect;
    QRect labelRect;
    const char* label;
    const char* name;  // for screen readers
    QColor text;
    // Colour of the frame that paintEvent draws around the edit.
    QColor frame;
};
const EditLook kEdits[3] = {
    {Dlu(83, 7, 26, 12), Dlu(69, 9, 12, 8), "R:", "Red", QColor(255, 0, 0), QColor(255, 102, 102)},
    {Dlu(83, 23, 26, 12), Dlu(69, 25, 12, 8), "G:", "Green", QColor(0, 128, 0),
     QColor(102, 179, 102)},
    {Dlu(83, 39, 26, 12), Dlu(69, 41, 12, 8), "B:", "Blue", QColor(0, 0, 255),
     QColor(102, 102, 255)},
};

// Left edges, in dialog units, of the five slot columns; the first five slots take the top row and
// the rest take the bottom row.
constexpr int kCellX[5] = {70, 84, 98, 112, 126};
constexpr int kCellTopY = 73, kCellBottomY = 86;

struct SwatchButton {
    SwatchKind kind;
    int bitmap;
    QRect rect;
    const char* tip;
};
const SwatchButton kSwatchButtons[3] = {
    {SwatchKind::Adobe, art::kSwatchAdobe, Dlu(114, 6, 16, 14), "Swatch Adobe"},
    {SwatchKind::Web, art::kSwatchWeb, Dlu(114, 21, 16, 14), "Swatch Web"},
    {SwatchKind::Mac, art::kSwatchMac, Dlu(114, 37, 16, 14), "Swatch Mac"},
};

// The kind's enum value is its index into m_swatches and m_swatchButtons, so both arrays follow
// the enum's order.
int SwatchIndex(SwatchKind kind) { return static_cast<int>(kind); }

}  // namespace

// Only builds the widgets; nothing is loaded or published until SetUpControls, so the owner has
// time to connect first.
ColorPickPanel::ColorPickPanel(QWidget* parent) : QWidget(parent), m_stripes(StripedBrush())
{
    setFont(DialogFont());
    resize(225, 200);
    CreateControls();
    CreateButtons();
    SetTabOrder();
}

// Slots are bound to their cells before they load, and m_slotsLoaded is set only after all of them
// have loaded.
void ColorPickPanel::SetUpControls()
{
    // Each edit reports its first value (0): black is published first.
    for (NumericEdit* edit : m_edits)
        edit->Attach();
    // Points every slot at one settings file and section before any of them loads.
    UserColorSlot::SetSettings(SettingsFilePath(), QStringLiteral("USERDEFCOLOR"));
    for (int i = 0; i < kSlotCount; ++i)
        m_slots[static_cast<std::size_t>(i)].SetCell(m_cells[static_cast<std::size_t>(i)]);
    for (UserColorSlot& slot : m_slots)
        slot.LoadFromIni();
    m_slotsLoaded = true;
    // A stored size that IsSampleSize rejects is ignored, which leaves the size at 1.
    SetSampleSize(LoadSampleSize(SettingsFilePath()));
    for (NumericEdit* edit : m_edits)
        edit->SetRange(255, 0);
    // White, published three times (red, then green, then blue set).
    for (NumericEdit* edit : m_edits)
        edit->SetValue(255);
}

// Swatch and history windows are parented to the main window and the pick window has no parent, so
// the panel deletes them itself; a QPointer is already null for a window that was destroyed.
ColorPickPanel::~ColorPickPanel()
{
    SaveUserColors();
    for (auto& swatch : m_swatches)
        delete swatch.data();
    delete m_history.data();
    delete m_pickTarget;
}

void ColorPickPanel::CreateControls()
{
    m_well = new ColorWell(this);
    connect(m_well, &ColorWell::clicked, this, &ColorPickPanel::OnColorDialog);
    m_magnifier = new MagnifierView(this);
    for (int c = 0; c < 3; ++c) {
        const EditLook& look = kEdits[c];
        auto* label = new QLabel(QString::fromLatin1(look.label), this);
        label->setGeometry(look.labelRect);
        label->setStyleSheet(QStringLiteral("color: rgb(70,70,70); background: transparent;"));
        auto* edit = new NumericEdit(this);
        edit->setGeometry(look.rect);
        // Text 4 pixels down and clear of the arrow; as far left as it goes, so
        // "255" fits whatever the dialog font turns out to be.
        edit->setTextMargins(1, 4, 14, 1);
        QPalette pal = edit->palette();
        pal.setColor(QPalette::Text, look.text);
        pal.setColor(QPalette::Base, Qt::white);
        edit->setPalette(pal);
        edit->setAccessibleName(QString::fromLatin1(look.name));
        label->setBuddy(edit);
        // Both signals lead to Publish, so each change of either kind reaches the well and
        // colorChanged.
        connect(edit, &NumericEdit::valueChanged, this, &ColorPickPanel::Publish);
        connect(edit, &NumericEdit::valueTracking, this, &ColorPickPanel::Publish);
        m_edits[static_cast<std::size_t>(c)] = edit;
    }
    m_coords = new QLabel(CoordinatesText(0, 0), this);
    m_coords->setGeometry(Dlu(67, 55, 74, 14));
    m_coords->setAlignment(Qt::AlignCenter);
    m_coords->setStyleSheet(
        QStringLiteral("color: rgb(92,92,92); background: rgb(240,240,240);"
                       " border: 1px solid rgb(200,200,200); border-radius: 5px;"));
    for (int i = 0; i < kSlotCount; ++i) {
        // Cell i sits in column i % 5. For example, i = 7 gives x = 98 * 3 / 2 = 147, and in the
        // bottom row y = 86 * 13 / 8 = 139.
        const int x = kCellX[i % 5] * 3 / 2;
        const int y = (i < 5 ? kCellTopY : kCellBottomY) * 13 / 8;
        auto* cell = new UserColorCell(QPoint(x, y), this);
        // The slot index is captured by value, so each cell's handlers address its own slot.
        connect(cell, &UserColorCell::clicked, this, [this, i] { OnSelectSlot(i); });
        connect(cell, &UserColorCell::rightPressed, this, [this, i] { OnClearSlot(i); });
        m_cells[static_cast<std::size_t>(i)] = cell;
    }
    m_zoomLabel = new QLabel(QStringLiteral("3x Zoom"), this);
    m_zoomLabel->setGeometry(50, 178, 100, 13);
    m_zoomLabel->setStyleSheet(QStringLiteral("color: rgb(92,92,92); background: transparent;"));
}

void ColorPickPanel::CreateButtons()
{
    m_pickButton = new ImageButton(this);
    m_pickButton->LoadArtwork(art::kPick);
    m_pickButton->move(105, 160);
    m_pickButton->setAccessibleName(QStringLiteral("Pick"));
    m_pickButton->setAccessibleDescription(
        QStringLiteral("Pick a colour from the screen: click a point, or move it with the arrow "
                       "keys and press Return"));
    connect(m_pickButton, &QAbstractButton::clicked, this, &ColorPickPanel::OnPick);
    auto* plus = new ImageButton(this);
    plus->LoadArtwork(art::kZoomIn);
    plus->SetTipText(QStringLiteral(" +  "));
    plus->setAccessibleName(QStringLiteral("Zoom in"));
    plus->move(13, 177);
    m_zoomButtons[0] = plus;
    connect(plus, &QAbstractButton::clicked, this, &ColorPickPanel::OnZoomIn);
    auto* minus = new ImageButton(this);
    minus->LoadArtwork(art::kZoomOut);
    minus->SetTipText(QStringLiteral(" -  "));
    minus->setAccessibleName(QStringLiteral("Zoom out"));
    minus->move(31, 177);
    m_zoomButtons[1] = minus;
    connect(minus, &QAbstractButton::clicked, this, &ColorPickPanel::OnZoomOut);
    // Each button toggles the window of its own kind.
    for (const SwatchButton& sb : kSwatchButtons) {
        auto* button = new ImageButton(this);
        // Placed by the dialog's layout, sized by its picture.
        button->move(sb.rect.topLeft());
        button->LoadArtwork(sb.bitmap);
        button->SetTipText(QString::fromLatin1(sb.tip));
        button->setAccessibleName(QString::fromLatin1(sb.tip));
        m_swatchButtons[static_cast<std::size_t>(SwatchIndex(sb.kind))] = button;
        const SwatchKind kind = sb.kind;
        connect(button, &QAbstractButton::clicked, this, [this, kind] { ToggleSwatch(kind); });
    }
}

// Tab goes as a reader reads the panel: the colour well, each edit with the
// swatch button beside it, Pick and the zoom buttons, then the ten slots.
void ColorPickPanel::SetTabOrder()
{
    // Each call places the widget after the previous one, so the chain runs in call order,
    // starting at the well.
    QWidget* previous = m_well;
    const auto next = [&previous](QWidget* widget) {
        setTabOrder(previous, widget);
        previous = widget;
    };
    for (std::size_t c = 0; c < 3; ++c) {
        next(m_edits[c]);
        next(m_swatchButtons[c]);
    }
    next(m_pickButton);
    next(m_zoomButtons[0]);
    next(m_zoomButtons[1]);
    for (UserColorCell* cell : m_cells)
        next(cell);
}

QWidget* ColorPickPanel::FirstInTabOrder() const { return m_well; }

QWidget* ColorPickPanel::LastInTabOrder() const { return m_cells[kSlotCount - 1]; }

Color ColorPickPanel::CurrentColor() const
{
    // Each channel is reduced modulo 256, so a value outside 0..255 wraps into a byte; for
    // example, 256 reads as 0.
    return MakeColor(m_edits[0]->Value() % 256, m_edits[1]->Value() % 256,
                     m_edits[2]->Value() % 256);
}

void ColorPickPanel::Publish()
{
    // Construction connects each edit before the next one exists, so a value change is dropped
    // until the blue edit is stored.
    if (!m_edits[2])
        return;  // still building the edits
    const Color color = CurrentColor();
    m_well->SetColor(color, 1);
    emit colorChanged(color);
    // With no slot selected, m_selectedSlot equals kNoSlot and no slot changes; a selected slot
    // tracks every published colour.
    if (m_selectedSlot < kNoSlot)
        m_slots[static_cast<std::size_t>(m_selectedSlot)].SetColor(color, 1);
}

void ColorPickPanel::OnPickPoint(const QPoint& screenPoint)
{
    m_coords->setText(CoordinatesText(screenPoint.x(), screenPoint.y()));
    // One read serves both: the pick point always lies inside the magnifier's
    // source rectangle, and the read reaches round the sampled square too.
    const QRect source = MagnifierSourceRect(screenPoint, m_magnifier->Factor());
    const ScreenSample sample = ReadScreenSample(screenPoint, m_sampleSize, source);
    m_magnifier->SetPickPoint(screenPoint, sample.view);
    m_magnifier->update();
    SetEditsFromColor(sample.color);
}

// Each SetValue publishes on its own, so a change passes through mixed colours. Going from white
// to black publishes 0,255,255, then 0,0,255, then 0,0,0.
void ColorPickPanel::SetEditsFromColor(const Color& color)
{
    m_edits[0]->SetValue(RedOf(color));
    m_edits[1]->SetValue(GreenOf(color));
    m_edits[2]->SetValue(BlueOf(color));
}

void ColorPickPanel::SaveUserColors()
{
    // Before SetUpControls has read the slots, this does nothing.
    if (!m_slotsLoaded)
        return;
    for (UserColorSlot& slot : m_slots)
        slot.SaveToIni();
}

void ColorPickPanel::SetPicking(bool picking)
{
    m_bPicking = picking ? 1 : 0;
    m_magnifier->SetPicking(picking);
}

void ColorPickPanel::OnPick()
{
    SetPicking(true);
    // The pick window and its connections are made only once, so repeated picks do not connect the
    // signals again.
    if (!m_pickTarget) {
        m_pickTarget = new PickTarget();
        connect(m_pickTarget, &PickTarget::pickPoint, this, &ColorPickPanel::OnPickPoint);
        // Records whatever colour the edits hold when picked fires, which each pickPoint has set
        // from the screen sample.
        connect(m_pickTarget, &PickTarget::picked, this, [this] { RecordColor(CurrentColor()); });
        // A size chosen during a pick applies at once and is stored for later sessions.
        connect(m_pickTarget, &PickTarget::sampleSizeChosen, this, [this](int size) {
            SetSampleSize(size);
            SaveSampleSize(SettingsFilePath(), size);
        });
        connect(m_pickTarget, &PickTarget::stopped, this, [this] {
            SetPicking(false);
            m_magnifier->update();
        });
    }
    // Passed on for each pick, because the size may have changed since the last one.
    m_pickTarget->SetSampleSize(m_sampleSize);
    m_pickTarget->StartPick();
}

// The label shows the factor that the magnifier reports after the step.
void ColorPickPanel::OnZoomIn() { m_zoomLabel->setText(ZoomLabelText(m_magnifier->ZoomIn())); }

void ColorPickPanel::OnZoomOut() { m_zoomLabel->setText(ZoomLabelText(m_magnifier->ZoomOut())); }

void ColorPickPanel::OnSelectSlot(int i)
{
    // The selection frame colour comes from m_selection on each click.
    const Color frame = m_selection.Click();
    // Set before the edits change, so the loaded colour publishes into this slot and not into the
    // previous selection.
    m_selectedSlot = i;
    for (int k = 0; k < kSlotCount; ++k)
        m_cells[static_cast<std::size_t>(k)]->SetSelected(k == i, frame);
    const UserColorSlot& slot = m_slots[static_cast<std::size_t>(i)];
    // An empty slot is only selected; the current colour flows into it at the next publish.
    if (slot.HasColor())
        SetEditsFromColor(slot.GetColor());
}

// Clearing leaves the selection as it is.
void ColorPickPanel::OnClearSlot(int i) { m_slots[static_cast<std::size_t>(i)].Clear(); }

void ColorPickPanel::Deselect()
{
    m_selectedSlot = kNoSlot;
    for (UserColorCell* cell : m_cells)
        cell->SetSelected(false, 0);
}

void ColorPickPanel::mousePressEvent(QMouseEvent* event)
{
    // Only a press that reaches the panel itself deselects, not one a child accepted.
    if (event->button() == Qt::LeftButton || event->button() == Qt::RightButton)
        Deselect();
    QWidget::mousePressEvent(event);
}

void ColorPickPanel::OnColorDialog()
{
    CustomColorDialog dialog(m_well->GetColor(), this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // Only OK gets here. The edits take the result, and the custom colours, which the dialog's
    // done() already copied back, go to the settings file.
    SetEditsFromColor(dialog.ResultColor());
    SaveCustomColors();
}

SwatchDialog* ColorPickPanel::Swatch(SwatchKind kind) const
{
    return m_swatches[static_cast<std::size_t>(SwatchIndex(kind))].data();
}

void ColorPickPanel::ToggleSwatch(SwatchKind kind)
{
    QPointer<SwatchDialog>& slot = m_swatches[static_cast<std::size_t>(SwatchIndex(kind))];
    if (slot) {
        // The window is closed and forgotten, so the next click on the same button opens a new
        // one.
        slot->close();
        slot = nullptr;
    } else {
        // Parented to the main window, so it stands beside it; picks in the swatch set the edits.
        slot = new SwatchDialog(window());
        connect(slot, &SwatchDialog::colorPicked, this, &ColorPickPanel::SetEditsFromColor);
        slot->InitPalette(GetSwatchInfo(kind).bitmapId,
                          QString::fromLatin1(GetSwatchInfo(kind).title));
    }
    // Re-docks every open window, so the windows below a closed one move up to fill the gap.
    DockSwatchWindows();
}

void ColorPickPanel::DockSwatchWindows()
{
    // Windows stack downward along the main window's right edge: Adobe, Web, Mac, then history.
    // For example, a frame top of 100 and an Adobe window 300 high put the Web window's top at
    // 400.
    const QRect frame = window()->frameGeometry();
    int offset = 0;
    const auto dock = [&](QWidget* tool) {
        // frame.right() is the last pixel of the frame, so adding 1 places the tool just outside
        // it.
        tool->move(frame.right() + 1, frame.top() + offset);
        tool->show();
        tool->raise();
        offset += tool->frameGeometry().height();
    };
    for (const auto& swatch : m_swatches)
        if (swatch)
            dock(swatch);
    if (m_history)
        dock(m_history);
}

void ColorPickPanel::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Tells the owner to show the code line now that the panel is visible; hideEvent does the
    // reverse.
    emit codeLineShown(true);
}

void ColorPickPanel::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    emit codeLineShown(false);
}

void ColorPickPanel::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QRect client = rect();
    // Stripes start one row down; the edge lines drawn next paint over the rim.
    p.fillRect(client.adjusted(0, 1, 0, 0), m_stripes);
    // Etched edge: a shadow line with a highlight line inside and below it.
    p.setBrush(Qt::NoBrush);
    p.setPen(QColor(160, 160, 160));
    p.drawRect(client.adjusted(0, 0, -2, -2));
    p.setPen(Qt::white);
    p.drawRect(client.adjusted(1, 1, -1, -1));
    // Painted on the panel beneath the children and offset 3 px down and right, so a grey drop
    // shadow shows below and to the right of the well and the magnifier.
    for (const QWidget* w :
         {static_cast<const QWidget*>(m_well), static_cast<const QWidget*>(m_magnifier)})
        p.fillRect(w->geometry().translated(3, 3), QColor(182, 182, 182));
    for (int c = 0; c < 3; ++c) {
        p.setPen(kEdits[c].frame);
        // drawRect draws one pixel past the right and bottom edges, so growing only the top-left
        // gives a one-pixel frame on all four sides of the edit.
        p.drawRect(m_edits[static_cast<std::size_t>(c)]->geometry().adjusted(-1, -1, 0, 0));
    }
}
