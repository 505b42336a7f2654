/*
 * Builds the scan progress window: a striped, slightly see-through background, a Stop button that
 * writes the caller's stop flag, an animation label and a word-wrapped status label. The animation
 * frames are cut once from a single strip image in the constructor. A timer steps through them
 * only while the window is shown; hiding stops it and puts the first frame back. Return and Escape
 * are swallowed and reject does nothing, so the owner alone closes the window.
 */
#include "fonts/ui/AddFontProgressDialog.h"

#include "controls/ui/DialogKeys.h"
#include "controls/ui/ImageButton.h"
#include "controls/ui/StripedBrush.h"
#include "res/Artwork.h"
#include "res/ArtworkIds.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QScreen>

AddFontProgressDialog::AddFontProgressDialog(int* stopFlag, QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      m_stopFlag(stopFlag)
{
    setObjectName(QStringLiteral("AddFontProgress"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setBrush(QPalette::Window, StripedBrush());
    setPalette(pal);
    // Without a compositor this does nothing, as on a system without layered windows.
    setWindowOpacity(220 / 255.0);
    setFixedSize(340, 130);
    // 170 and 65 are half of the fixed 340 by 130 size, so the window's centre sits on the centre
    // of the primary screen's work area; with no screen it stays where Qt puts it.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - QPoint(170, 65));

    m_stop = new ImageButton(this);
    m_stop->LoadArtwork(art::kStop);
    m_stop->setText(QStringLiteral("Stop"));
    m_stop->setGeometry(100, 20, 138, 26);
    // Stop only writes 1 through the pointer, and a null flag makes it do nothing; the window
    // stays up until the scan reads the flag at its next entry.
    connect(m_stop, &ImageButton::clicked, this, [this] {
        if (m_stopFlag)
            *m_stopFlag = 1;
    });
    m_animation = new QLabel(this);
    m_animation->setGeometry(10, 10, 80, 50);
    m_animation->setAttribute(Qt::WA_TranslucentBackground);
    m_status = new QLabel(this);
    m_status->setGeometry(10, 80, 320, 40);
    m_status->setWordWrap(true);
    m_status->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_status->setStyleSheet(QStringLiteral("color: rgb(90,90,90); background: transparent;"));

    // The strip holds the frames side by side, 80 by 50 each, so frame i starts at x = i * 80; the
    // last frame, 28, starts at x 2240.
    const QImage strip = LoadBitmapResource(art::kScanAnimation);
    for (int i = 0; i < kFrameCount; ++i)
        m_frames.push_back(strip.copy(i * 80, 0, 80, 50));
    m_timer.setInterval(kFrameMs);
    // The modulo wraps the loop, so frame 28 is followed by frame 0, every 166 ms.
    connect(&m_timer, &QTimer::timeout, this, [this] { ShowFrame((m_frame + 1) % kFrameCount); });
    ShowFrame(0);
}

void AddFontProgressDialog::ShowFrame(int frame)
{
    m_frame = frame;
    // An index past the cut frames only records the number and leaves the previous picture
    // showing.
    if (frame < static_cast<int>(m_frames.size()))
        m_animation->setPixmap(QPixmap::fromImage(m_frames[static_cast<std::size_t>(frame)]));
}

void AddFontProgressDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Each showing starts the loop again from the first frame.
    ShowFrame(0);
    m_timer.start();
}

void AddFontProgressDialog::hideEvent(QHideEvent* event)
{
    QDialog::hideEvent(event);
    m_timer.stop();
    ShowFrame(0);
}

void AddFontProgressDialog::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setPen(QColor(150, 150, 150));
    p.setBrush(Qt::NoBrush);
    // The rectangle is shrunk by one pixel so the grey border falls on the widget's last column
    // and row instead of just outside them.
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

void AddFontProgressDialog::keyPressEvent(QKeyEvent* event)
{
    // Return and Escape never close it: only the end of the scan does.
    if (SwallowEnterAndEsc(event))
        return;
    QDialog::keyPressEvent(event);
}
