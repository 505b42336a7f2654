#include "app/MainDialog.h"

#include "color/ui/ColorCodeLine.h"
#include "controls/ui/ImageButton.h"
#include "platform/DesktopServices.h"

#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QTimer>

namespace {

struct ControlRect {
    int id;
    int x, y, width, height;
};

// Client pixels below the menu bar; the toolbar, the panels and the
// colour-code line are placed where they are made.
constexpr ControlRect kBottomRow[] = {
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

}  // namespace

void MainDialog::CreateBottomRow()
{
    QWidget* client = ClientArea();
    m_codeLine = new ColorCodeLine(client);
    connect(m_codeLine, &ColorCodeLine::convertClicked, this, &MainDialog::ShowConvertMenu);

    m_fontStatus = new QLabel(QStringLiteral("Font:"), client);
    m_fontStatus->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    Place(m_fontStatus, 1057);
    for (int i = 0; i < 3; ++i) {
        m_styleIndicators[i] = new QLabel(client);
        m_styleIndicators[i]->setAlignment(Qt::AlignCenter);
        Place(m_styleIndicators[i], 1054 + i);
    }
}

void MainDialog::PlaceWindow(int framingLooks)
{
    const QRect work = GetWorkArea();
    const QRect frame = frameGeometry();
    const int frameHeight = frame.height() - height();
    const int windowHeight = height() + (frameHeight > 0 ? frameHeight : 0);
    const QPoint at(work.right() + 1 - 380, (work.bottom() + 1 - windowHeight) / 2);
    if (frame.topLeft() != at)
        move(at);
    // Not framed yet: centred again once the frame is known. Where nothing
    // frames the window (no window manager, a compositor that draws the
    // frame itself) it stays where it is after the last look.
    if (frameHeight <= 0 && framingLooks > 0)
        QTimer::singleShot(50, this, [this, framingLooks] { PlaceWindow(framingLooks - 1); });
}

void MainDialog::ShowFontInfoLine(bool show)
{
    m_fontStatus->setVisible(show);
    for (QLabel* indicator : m_styleIndicators)
        indicator->setVisible(show);
}

void MainDialog::SetFontNameText(const QString& text) { m_fontStatus->setText(text); }

void MainDialog::SetFontStyleIndicator(int index, bool on)
{
    static const char* const kMarks[] = {"B", "I", "U"};
    if (index < 0 || index > 2 || !m_styleIndicators[index])
        return;
    m_styleIndicators[index]->setText(on ? QString::fromLatin1(kMarks[index]) : QString());
}

void MainDialog::ShowConvertMenu()
{
    const QPoint topLeft = m_codeLine->ConvertButton()->mapToGlobal(QPoint(0, 0));
    m_convertMenu->exec(QPoint(topLeft.x(), topLeft.y() - 108));
}

void MainDialog::paintEvent(QPaintEvent* event)
{
    MenuBarDialog::paintEvent(event);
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
