/*
 * Builds the big viewer: a PreviewEdit above a status bar with a name pane and a fixed-width size
 * pane, plus the colours it keeps and pushes to the edit. It opens at the geometry the last viewer
 * closed with when that still fits the work area, and otherwise centred at 400 by 300. The window
 * deletes itself on close, and its destructor stores its geometry and clears the owner's open
 * flag. A close from the title bar emits closeRequested once; CloseByOwner sets the flag first, so
 * no signal goes out.
 */
#include "fonts/ui/BigViewerDialog.h"

#include "controls/ui/DialogKeys.h"
#include "fonts/core/FontRules.h"
#include "fonts/ui/PreviewEdit.h"
#include "platform/DesktopServices.h"
#include "res/Artwork.h"
#include "res/ArtworkIds.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QScreen>
#include <QStatusBar>

// PlaceAtStart tests this rectangle against the work area before using it.
QRect g_rcBigViewer = NeverPlacedRect();

BigViewerDialog::BigViewerDialog(int* openFlag, QWidget* owner)
    : QDialog(owner, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                         Qt::WindowCloseButtonHint | Qt::WindowMinMaxButtonsHint),
      m_openFlag(openFlag)
{
    setObjectName(QStringLiteral("BigViewer"));
    // Closing destroys the object, so the destructor below runs on every close; an owner must not
    // keep using a plain pointer to it afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Dialog"));
    setMinimumSize(200, 150);
    m_edit = new PreviewEdit(this);
    m_edit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_statusBar = new QStatusBar(this);
    m_statusBar->setSizeGripEnabled(false);
    m_namePane = new QLabel(QStringLiteral("Ready"), m_statusBar);
    m_namePane->setMinimumWidth(100);
    m_sizePane = new QLabel(QStringLiteral("Size :"), m_statusBar);
    m_sizePane->setFixedWidth(145);
    m_statusBar->addWidget(m_namePane, 1);
    m_statusBar->addPermanentWidget(m_sizePane);
    m_edit->SetColors(m_textColor, m_backColor);
    PlaceAtStart();
    const QIcon icon = LoadIconResource(art::kBigViewerIcon);
    if (!icon.isNull())
        setWindowIcon(icon);
}

BigViewerDialog::~BigViewerDialog()
{
    // The geometry is recorded before the window goes away, so the next viewer opens in the same
    // place.
    g_rcBigViewer = geometry();
    if (m_openFlag)
        *m_openFlag = 0;
}

void BigViewerDialog::PlaceAtStart()
{
    const QRect work = GetWorkArea();
    // Example of the fallback: a work area of 1920 by 1040 at 0,0 has its centre at 960,520, so
    // the window goes to 760,370 at 400 by 300.
    if (SavedRectFits(g_rcBigViewer, work)) {
        setGeometry(g_rcBigViewer);
        return;
    }
    resize(400, 300);
    const QRect centred(work.center() - QPoint(200, 150), QSize(400, 300));
    move(centred.topLeft());
}

void BigViewerDialog::SetColors(const Color* text, const Color* back, unsigned which)
{
    // A which of 3 takes both colours and a null pointer leaves its colour as it was; the edit is
    // given the current pair even when which is 0.
    if ((which & 1) && text)
        m_textColor = *text;
    if ((which & 2) && back)
        m_backColor = *back;
    m_edit->SetColors(m_textColor, m_backColor);
    update();
}

void BigViewerDialog::ShowFontName(const QString& faceName)
{
    m_namePane->setText(QStringLiteral("Font Name: %1").arg(faceName));
}

void BigViewerDialog::ShowFontSize(int points)
{
    m_sizePane->setText(QStringLiteral("Size : %1pt").arg(points));
}

void BigViewerDialog::SetEditMargin(int margin) { m_edit->SetEditMargin(margin); }

void BigViewerDialog::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    const int cx = width();
    const int cy = height();
    // With a height of 300, the edit covers rows 2 to 278 and the status bar rows 280 to 299,
    // leaving row 279 clear; the margin is set again because the edit was resized.
    m_edit->setGeometry(0, 2, cx, cy - 23);
    SetEditMargin(5);
    m_statusBar->setGeometry(0, cy - 20, cx, 20);
}

void BigViewerDialog::CloseByOwner()
{
    // The flag is set before close() so that closeEvent does not emit closeRequested back to the
    // owner.
    m_closingByOwner = true;
    close();
}

void BigViewerDialog::closeEvent(QCloseEvent* event)
{
    // The first close from anywhere other than CloseByOwner emits the signal once; the event is
    // accepted either way, so the window always closes and is deleted.
    if (!m_closingByOwner) {
        m_closingByOwner = true;
        emit closeRequested();
    }
    event->accept();
}

void BigViewerDialog::keyPressEvent(QKeyEvent* event)
{
    // Return and Escape are swallowed so they never close the viewer; reject is empty for the same
    // reason.
    if (SwallowEnterAndEsc(event))
        return;
    QDialog::keyPressEvent(event);
}
