/*
 * Implements the font combo box. Every entry lives in two places at the same index, the
 * FontFamilyTable and the FontItem vector, and DrawItem draws it both in the closed field and,
 * through the delegate, in each row of the dropped list. Entries come from Qt's font database and
 * from Windows bitmap faces loaded out of .fon and .fnt files. A directory scan feeds each file it
 * finds to AddUserFont, which registers the file's bytes as an application font. Those
 * registrations are removed in the destructor, which also resets the global stop flag.
 */
#include "fonts/ui/FontListBox.h"

#include "fonts/core/BitmapFontFace.h"
#include "fonts/core/FontScan.h"
#include "res/Artwork.h"
#include "res/ArtworkIds.h"
#include "res/ArtworkTable.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QFontDatabase>
#include <QLabel>
#include <QPainter>
#include <QProxyStyle>
#include <QScreen>
#include <QStyle>
#include <QStyledItemDelegate>

#include <algorithm>

namespace {

// Splits the packed Color into its channels through RedOf, GreenOf and BlueOf.
QColor ToQColor(Color c) { return QColor(RedOf(c), GreenOf(c), BlueOf(c)); }

// Draws the dropped list's entries the way the selection field is drawn.
class FontItemDelegate : public QStyledItemDelegate {
public:
    explicit FontItemDelegate(FontListBox* list) : QStyledItemDelegate(list), m_list(list) {}

    void paint(QPainter* p, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override
    {
        // The list's own drawing is used for every row, so a dropped row looks like the field; a
        // disabled row gets the grey text colour.
        m_list->DrawItem(*p, option.rect, index.row(), option.state & QStyle::State_Selected,
                         !(option.state & QStyle::State_Enabled));
    }
    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override
    {
        // Every row is as wide as the combo box and ItemHeight tall, so row height follows the
        // list's font and not the entry's font.
        return QSize(m_list->width(), m_list->ItemHeight());
    }

private:
    FontListBox* m_list;
};

// The list drops as a plain list with a vertical scroll bar. Styles that
// make a non-editable combo box's list a popup menu (Fusion does) give it
// scroll arrows instead, and no scroll bar.
class DropListStyle : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* answer) const override
    {
        // A value of 0 for this hint makes Qt use a plain list view for the drop-down instead of a
        // menu-like popup.
        if (hint == QStyle::SH_ComboBox_Popup)
            return 0;
        return QProxyStyle::styleHint(hint, option, widget, answer);
    }
};

int ScreenDpi()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Falls back to 96 when there is no primary screen.
    return screen ? qRound(screen->logicalDotsPerInchX()) : 96;
}

}  // namespace

FontListBox::FontListBox(QWidget* parent) : QComboBox(parent)
{
    const QPalette pal = QApplication::palette();
    m_textColor = pal.color(QPalette::ButtonText);
    m_grayTextColor = pal.color(QPalette::Disabled, QPalette::Text);
    m_frameColor = pal.color(QPalette::Button);
    m_disabledFrameColor = pal.color(QPalette::Light);
    auto* dropStyle = new DropListStyle;
    // Parenting the style makes it go away with the list, because setStyle does not take ownership
    // of it.
    dropStyle->setParent(this);
    setStyle(dropStyle);
    // The width is read from the style just set, so the field's arrow box is as wide as the
    // dropped list's scroll bar.
    m_arrowWidth = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    m_trueTypeMark = ApplyMaskColor(LoadBitmapResource(art::kTrueType), kWhiteMask);
    const QImage arrows = ApplyMaskColor(LoadBitmapResource(art::kArrows), kBlueMask);
    // The strip holds three 7 by 4 arrow glyphs; PaintFrame uses 0 for normal, 1 for dropped and 2
    // for disabled.
    for (int i = 0; i < 3; ++i)
        m_arrows[i] = arrows.copy(i * 7, 0, 7, 4);
    setItemDelegate(new FontItemDelegate(this));
    view()->setTextElideMode(Qt::ElideNone);
    view()->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    EnumInstalledFonts();
}

FontListBox::~FontListBox()
{
    // The items, which hold the bitmap face references and the entry fonts, are dropped before the
    // application fonts they were built from are removed.
    m_items.clear();
    // The files go in the order they came; the families leave the list's
    // process with them.
    for (int id : m_appFontIds) {
        // A negative id marks data Qt refused, and it has nothing to remove.
        if (id >= 0)
            QFontDatabase::removeApplicationFont(id);
    }
    m_addedFiles.clear();
    // Resetting the flag lets a later scan run even if this list's scan was stopped.
    g_bStopFontScan = 0;
}

// Example: a line height of 13 pixels gives rows of 19.
int FontListBox::ItemHeight() const { return fontMetrics().height() + 6; }

const QFont& FontListBox::EntryFont(int index) const
{
    return m_items[static_cast<std::size_t>(index)].font;
}

void FontListBox::AddEntry(const QString& family, std::uint32_t type,
                           std::shared_ptr<BitmapFontFace> bitmap)
{
    // The table chooses the position. A negative index means the family was not taken, and then
    // nothing is added anywhere, which keeps the table, m_items and the combo's own items in step.
    const int index = m_table.Add(family, type);
    if (index < 0)
        return;
    FontItem item;
    item.logFont.faceName = family;
    item.logFont.height = HeightForPoints(9, ScreenDpi());
    item.logFont.quality = CLEARTYPE_QUALITY;
    item.font = ToQFont(item.logFont);
    item.bitmap = std::move(bitmap);
    if (item.bitmap) {
        BitmapFontFace::Style ink;
        ink.color = m_textColor;
        // The sample is drawn once in the list's text colour at creation and is not redrawn later.
        item.bitmapSample =
            item.bitmap->RenderText(QStringLiteral("(%1)").arg(family), -item.logFont.height, ink);
    }
    m_items.insert(m_items.begin() + index, std::move(item));
    insertItem(index, family);
}

void FontListBox::EnumInstalledFonts()
{
    // Signals are blocked so that inserting entries fires no selection signals. The selected name
    // is kept because inserting entries ahead of it shifts its index.
    const QSignalBlocker quiet(this);
    const int current = currentIndex();
    const QString currentName = current >= 0 ? m_table.At(current).name : QString();
    for (const QString& qtFamily : QFontDatabase::families()) {
        const QString family = FamilyWithoutFoundry(qtFamily);
        if (IsGenericFamilyAlias(family))
            continue;
        // A Qt family that matches a loaded bitmap face, compared in lower case, is listed as a
        // raster font drawn through that face.
        const auto face = m_bitmapFaces.find(family.toLower());
        if (face != m_bitmapFaces.end()) {
            AddEntry(family, RASTER_FONTTYPE, face->second);
            continue;
        }
        AddEntry(family,
                 QFontDatabase::isSmoothlyScalable(qtFamily) ? TRUETYPE_FONTTYPE : RASTER_FONTTYPE,
                 nullptr);
    }
    // A bitmap font Qt did not list is still a family of the system now.
    for (const auto& [key, face] : m_bitmapFaces)
        AddEntry(face->FamilyName(), RASTER_FONTTYPE, face);
    // If the old name is no longer found, Find's result goes straight to setCurrentIndex.
    if (!currentName.isEmpty())
        setCurrentIndex(m_table.Find(currentName));
    // Room is 280 pixels less 20 for the field; rows of 19 give 260 / 19 = 13 visible rows, and
    // never fewer than 1.
    const int rows = (280 - 20) / ItemHeight();
    setMaxVisibleItems(rows > 1 ? rows : 1);
}

void FontListBox::ScanFontDirectory(const QString& dir)
{
    FontScanHooks hooks;
    // The stop check reads the global flag, and pumping events between entries is what lets the
    // Stop button's click get through.
    hooks.stopRequested = [] { return g_bStopFontScan != 0; };
    hooks.pumpEvents = [] { QCoreApplication::processEvents(QEventLoop::AllEvents); };
    QPointer<FontListBox> self(this);
    // Events pumped during the scan can destroy the list; the guarded pointer then makes every
    // remaining file a no-op.
    hooks.fontFile = [self](const QString& path) {
        if (!self)
            return;
        if (self->m_statusWindow)
            self->m_statusWindow->setText(path);
        self->AddUserFont(path);
    };
    // The scanner is a temporary and runs to the end, or to a stop, before this call returns.
    FontDirectoryScanner(std::move(hooks)).ScanFontDirectory(dir);
}

bool FontListBox::AddUserFont(const QString& path)
{
    // Qt and FreeType would open the file by name, and a name that became a
    // pipe meanwhile would block this thread for ever: they get the bytes of
    // the regular file checked, read through the one descriptor.
    const std::optional<QByteArray> bytes = ReadFontFile(path);
    if (!bytes)
        return false;
    // The path and the id are recorded even when Qt refuses the data (id -1), so AddedFontFiles
    // lists every file that was read.
    m_addedFiles.append(path);
    const int id = QFontDatabase::addApplicationFontFromData(*bytes);
    m_appFontIds.push_back(id);
    std::shared_ptr<BitmapFontFace> face;
    // Only .fon and .fnt names, by extension and in any case, are offered to the bitmap reader;
    // the same bytes go to it as to Qt.
    if (path.endsWith(QLatin1String(".fon"), Qt::CaseInsensitive) ||
        path.endsWith(QLatin1String(".fnt"), Qt::CaseInsensitive))
        face = BitmapFontFace::Open(path, *bytes);
    if (face) {
        // emplace never replaces a key, so the first face loaded for a family keeps it. The face
        // is stored under its own family name and under every family Qt reported for the same
        // file.
        m_bitmapFaces.emplace(face->FamilyName().toLower(), face);
        if (id >= 0) {
            for (const QString& family : QFontDatabase::applicationFontFamilies(id))
                m_bitmapFaces.emplace(family.toLower(), face);
        }
    }
    // Counts as added when either Qt or the bitmap reader took the file.
    return id >= 0 || face != nullptr;
}

int FontListBox::SelectFontByName(const QString& name)
{
    const int index = m_table.Find(name);
    // A name not found passes Find's result to setCurrentIndex unchanged, and the same index is
    // returned to the caller.
    setCurrentIndex(index);
    return index;
}

bool FontListBox::GetSelectedLogFont(LogFont* out) const
{
    const int index = currentIndex();
    // currentIndex is -1 when nothing is selected, and the index is checked against the table
    // before m_items is read.
    if (index < 0 || index >= m_table.Count())
        return false;
    *out = m_items[static_cast<std::size_t>(index)].logFont;
    return true;
}

std::uint32_t FontListBox::GetSelectedFontType() const
{
    const int index = currentIndex();
    return index >= 0 && index < m_table.Count() ? m_table.At(index).type : 0;
}

std::shared_ptr<BitmapFontFace> FontListBox::SelectedBitmapFace() const
{
    const int index = currentIndex();
    return index >= 0 && index < m_table.Count() ? m_items[static_cast<std::size_t>(index)].bitmap
                                                 : nullptr;
}

void FontListBox::DrawItem(QPainter& p, const QRect& itemRect, int index, bool selected,
                           bool disabled) const
{
    QRect rect = itemRect;
    // An index out of range, such as an empty selection, draws only the background.
    if (index < 0 || index >= m_table.Count()) {
        p.fillRect(rect, ToQColor(m_backColor));
        return;
    }
    p.fillRect(rect, ToQColor(selected ? m_selectColor : m_backColor));
    const FontItem& item = m_items[static_cast<std::size_t>(index)];
    // The 15-pixel mark is centred vertically and drawn at x 3; the name then starts 21 pixels in
    // from the rectangle's left edge.
    if (m_table.At(index).type & TRUETYPE_FONTTYPE)
        p.drawImage(QPoint(3, rect.top() + (rect.height() - 15) / 2), m_trueTypeMark);
    rect.setLeft(rect.left() + 21);
    const QString& name = m_table.At(index).name;
    p.setFont(font());
    p.setPen(disabled ? m_grayTextColor : m_textColor);
    const QRect measured = p.boundingRect(rect, Qt::AlignVCenter | Qt::TextSingleLine, name);
    p.drawText(rect, Qt::AlignVCenter | Qt::TextSingleLine, name);
    // boundingRect measures the name with the same flags drawText uses, so the sample starts 6
    // pixels after the name's real end.
    rect.setLeft(measured.right() + 1 + 6);
    // A bitmap entry shows its prerendered image, centred vertically; every other entry draws
    // "(name)" in its own 9-point font.
    if (item.bitmap) {
        p.drawImage(
            QPoint(rect.left(), rect.top() + (rect.height() - item.bitmapSample.height()) / 2),
            item.bitmapSample);
    } else {
        p.setFont(item.font);
        p.drawText(rect, Qt::AlignVCenter | Qt::TextSingleLine, QStringLiteral("(%1)").arg(name));
    }
}

void FontListBox::showPopup()
{
    // Set before the list opens so the field repaints without the focus highlight and with the
    // dropped arrow.
    m_droppedDown = true;
    update();
    QComboBox::showPopup();
    // The list drops below the field, not over it as some styles place it.
    // The field and the list together are 280 pixels high.
    if (QWidget* popup = view()->window(); popup && popup != window())
        popup->setGeometry(QRect(mapToGlobal(QPoint(0, height())),
                                 QSize(popup->width(), std::min(popup->height(), 280 - height()))));
}

void FontListBox::hidePopup()
{
    QComboBox::hidePopup();
    m_droppedDown = false;
    update();
}

void FontListBox::resizeEvent(QResizeEvent* event)
{
    QComboBox::resizeEvent(event);
    update();
}

void FontListBox::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QRect client = rect();
    // The field is inset 2 pixels on each side and stops short of the arrow box; clipping keeps a
    // long name off the frame.
    const QRect field = client.adjusted(2, 2, -2 - m_arrowWidth, -2);
    p.setClipRect(field);
    // The field shows the selection colour only while it has focus and the list is closed.
    DrawItem(p, field, currentIndex(), hasFocus() && !m_droppedDown, !isEnabled());
    p.setClipping(false);
    PaintFrame(p);
}

void FontListBox::PaintFrame(QPainter& p) const
{
    QRect r = rect();
    const bool enabled = isEnabled();
    p.setBrush(Qt::NoBrush);
    // Two nested one-pixel rings are drawn: the outer one always in the frame colour, the inner
    // one in the light colour when disabled. The arrow box is then filled inside them at the
    // right.
    p.setPen(m_frameColor);
    p.drawRect(r.adjusted(0, 0, -1, -1));
    r.adjust(1, 1, -1, -1);
    p.setPen(enabled ? m_frameColor : m_disabledFrameColor);
    p.drawRect(r.adjusted(0, 0, -1, -1));
    r.adjust(1, 1, -1, -1);
    const int left = r.right() + 1 - m_arrowWidth;
    const int right = r.right() + 1;
    p.fillRect(QRect(left, r.top(), m_arrowWidth, r.height()), m_frameColor);
    p.setPen(Qt::white);
    p.drawRect(QRect(left + 1, r.top(), right - left - 1, r.height()).adjusted(0, 0, -1, -1));
    const int glyph = !enabled ? 2 : m_droppedDown ? 1 : 0;
    // The offsets -3 and -2 centre the 7 by 4 glyph inside the arrow box.
    p.drawImage(QPoint((left + 1 + right) / 2 - 3, (r.top() + r.bottom() + 1) / 2 - 2),
                m_arrows[glyph]);
}

void FontListBox::SetStatusWindow(QLabel* status) { m_statusWindow = status; }
