/*
 * A tool window showing one palette picture. Moving over it carries a small preview box beside the
 * pointer that shows the colour under it, and a left press emits that colour. Until InitPalette
 * finds the swatch, m_picture stays null and valid() fails, so moves show no colour and presses
 * emit nothing. The dialog joins the tool window list when created, leaves it when destroyed, and
 * deletes itself on close.
 */
#include "color/ui/SwatchDialog.h"

#include "controls/ui/DialogKeys.h"
#include "controls/ui/ToolWindowList.h"
#include "color/ui/SwatchPalette.h"
#include "color/core/SwatchPictures.h"

#include <QKeyEvent>
#include <QPainter>

namespace {

constexpr int kPreviewSize = 25;

// The preview box: the colour with a raised inner edge.
class SwatchPreview : public QWidget {
public:
    explicit SwatchPreview(QWidget* parent) : QWidget(parent)
    {
        // Mouse events pass through the preview, so moves under it still reach the palette below.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    void SetColor(QRgb color)
    {
        m_color = color;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), QColor::fromRgb(m_color));
        p.setPen(Qt::white);
        // White top and left edges with grey bottom and right edges make the box look raised.
        p.drawLine(0, 0, width() - 2, 0);
        p.drawLine(0, 0, 0, height() - 2);
        p.setPen(QColor(160, 160, 160));
        p.drawLine(width() - 1, 0, width() - 1, height() - 1);
        p.drawLine(0, height() - 1, width() - 1, height() - 1);
    }

private:
    // Shows white until the first move over the picture.
    QRgb m_color = 0xFFFFFFFFu;
};

}  // namespace

SwatchDialog::SwatchDialog(QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_palette(new SwatchPalette(this)),
      m_preview(new SwatchPreview(this))
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Swatch"));
    setMouseTracking(true);
    m_preview->setGeometry(0, 0, kPreviewSize, kPreviewSize);
    m_preview->raise();
    connect(m_palette, &SwatchPalette::mouseMoved, this, &SwatchDialog::OnPaletteMouseMove);
    connect(m_palette, &SwatchPalette::leftPressed, this, &SwatchDialog::OnPalettePress);
    if (ToolWindowList* list = ToolWindowListOf(this))
        list->Add(this);
}

SwatchDialog::~SwatchDialog()
{
    if (ToolWindowList* list = ToolWindowListOf(this))
        list->Remove(this);
}

void SwatchDialog::InitPalette(int bitmapId, const QString& title)
{
    // The pictures are generated from the palette tables, so a pixel read
    // back is exactly the table colour.
    if (const SwatchInfo* info = FindSwatchByBitmap(bitmapId)) {
        m_picture = DrawSwatchPicture(info->kind);
        m_palette->setPixmap(QPixmap::fromImage(m_picture));
        m_palette->setGeometry(0, 0, m_picture.width(), m_picture.height());
        // The window is sized to the picture; for an unknown bitmap id only the title changes.
        setFixedSize(m_picture.size());
    }
    setWindowTitle(title);
}

void SwatchDialog::OnPaletteMouseMove(QPoint pos)
{
    // The box goes 5 pixels below the pointer while it fits above the dialog's bottom, else 28
    // pixels above: in a 200-high dialog, y 180 fails 200 >= 205 and puts it at 152.
    const int y = height() >= pos.y() + kPreviewSize ? pos.y() + 5 : pos.y() - 28;
    // The box is set 10 pixels left of the pointer.
    m_preview->move(pos.x() - 10, y);
    if (m_picture.valid(pos))
        static_cast<SwatchPreview*>(m_preview)->SetColor(m_picture.pixel(pos));
}

void SwatchDialog::OnPalettePress(QPoint pos)
{
    if (m_picture.valid(pos)) {
        const QRgb c = m_picture.pixel(pos);
        // Only red, green and blue are kept; the pixel's alpha is dropped.
        emit colorPicked(MakeColor(qRed(c), qGreen(c), qBlue(c)));
    }
}

void SwatchDialog::keyPressEvent(QKeyEvent* event)
{
    // When the helper takes Enter or Esc, QDialog never sees the key.
    if (SwallowEnterAndEsc(event))
        return;
    QDialog::keyPressEvent(event);
}
