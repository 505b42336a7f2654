/*
 * Builds a fixed-size JPEG options dialog whose controls are placed in dialog units through Dlu.
 * After accept, the caller reads Coding() (0 Baseline, 1 Progressive) and Quality() from the
 * numeric edit. The edit's own frame is turned off, and paintEvent draws a grey one-pixel frame
 * around it.
 */
#include "capture/ui/JpegOptionDialog.h"

#include "controls/ui/DialogFont.h"
#include "controls/ui/NumericEdit.h"

#include <QFontDatabase>
#include <QGroupBox>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>

namespace {

// Dialog units in pixels: x * 3 / 2, y * 13 / 8.
constexpr QRect Dlu(int x, int y, int w, int h)
{
    // Integer division rounds down; e.g. Dlu(5, 5, 85, 46) gives (7, 8, 127, 74).
    return {x * 3 / 2, y * 13 / 8, w * 3 / 2, h * 13 / 8};
}

struct Control {
    const char* text;
    QRect rect;
};
constexpr Control kGroup{"Format Option", Dlu(5, 5, 85, 46)};
constexpr Control kBaseline{"Baseline", Dlu(11, 19, 44, 10)};
constexpr Control kProgressive{"Progressive", Dlu(11, 33, 54, 10)};
constexpr Control kLabel{"Quantity", Dlu(10, 57, 31, 8)};
constexpr QRect kEdit = Dlu(44, 55, 43, 12);
constexpr Control kOk{"OK", Dlu(5, 74, 40, 15)};
constexpr Control kCancel{"Cancel", Dlu(49, 74, 40, 15)};
constexpr QSize kClient{95 * 3 / 2, 93 * 13 / 8};

// Sets the text and geometry together and returns the widget, so the caller can create, place and
// keep it in one expression.
template <typename W>
W* Place(W* widget, const Control& control)
{
    widget->setText(QString::fromLatin1(control.text));
    widget->setGeometry(control.rect);
    return widget;
}

}  // namespace

JpegOptionDialog::JpegOptionDialog(QWidget* parent)
    // Without CustomizeWindowHint Qt asks for the full set of title buttons,
    // whose minimise and maximise leave the narrow caption no room to read.
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
{
    setWindowTitle(QStringLiteral("Jpeg Option"));
    setFont(DialogFont());
    setFixedSize(kClient);
    auto* group = new QGroupBox(QString::fromLatin1(kGroup.text), this);
    group->setGeometry(kGroup.rect);
    m_radios[0] = Place(new QRadioButton(this), kBaseline);
    m_radios[1] = Place(new QRadioButton(this), kProgressive);
    m_radios[0]->setProperty("controlId", 1063);
    m_radios[1]->setProperty("controlId", 1064);
    m_radios[0]->setChecked(true);
    // Without Tahoma the labels run wider than their dialog units: let them
    // use the group's width.
    for (QRadioButton* radio : m_radios)
        radio->resize(kGroup.rect.right() - radio->x() - 2, radio->height());
    Place(new QLabel(this), kLabel);
    m_quality = new NumericEdit(this);
    m_quality->setProperty("controlId", 1065);
    m_quality->setGeometry(kEdit);
    m_quality->SetRange(100, 0);
    m_quality->SetValue(100);
    m_quality->setFrame(false);
    // The edit's rectangle grown by one pixel on every side, where paintEvent draws the edit's
    // frame.
    m_frame = kEdit.adjusted(-1, -1, 1, 1);
    auto* ok = Place(new QPushButton(this), kOk);
    auto* cancel = Place(new QPushButton(this), kCancel);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Baseline is checked at construction, so 0 is returned unless Progressive was chosen.
int JpegOptionDialog::Coding() const { return m_radios[1]->isChecked() ? 1 : 0; }

int JpegOptionDialog::Quality() const { return m_quality->Value(); }

void JpegOptionDialog::paintEvent(QPaintEvent* event)
{
    QDialog::paintEvent(event);
    QPainter painter(this);
    painter.setPen(QColor(0x82, 0x82, 0x82));
    // Shrinking by one keeps the pen's one-pixel line on m_frame's outermost ring, just outside
    // the edit.
    painter.drawRect(m_frame.adjusted(0, 0, -1, -1));
}
