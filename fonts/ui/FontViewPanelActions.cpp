/*
 * Carries out the font panel's commands that open other windows: the colour dialogs, the "Add
 * Font" folder scan and the big viewer. While the big viewer is open, the shared m_bBigViewerOpen
 * flag and the m_bigViewer pointer send colour choices to the viewer instead of the preview.
 * RunClosingTransition is the way back for both kinds of close: it copies the viewer's text and
 * colours into the panel and refreshes the preview font. The folder scan hides the main window and
 * shows a progress dialog until the font list's scan returns.
 */
#include "fonts/ui/FontViewPanel.h"

#include "color/core/CustomColors.h"
#include "color/ui/ColorDialogEx.h"
#include "controls/ui/AnimateOutline.h"
#include "fonts/core/FontScan.h"
#include "fonts/ui/AddFontProgressDialog.h"
#include "fonts/ui/BigViewerDialog.h"
#include "fonts/ui/FontListBox.h"
#include "fonts/ui/PreviewEdit.h"

#include <QFileDialog>
#include <QPointer>

namespace {

// The widget's rectangle in global screen coordinates, as the outline animation needs: a 200x80
// widget whose origin maps to (310, 420) gives QRect(310, 420, 200, 80).
QRect ScreenRect(const QWidget* w) { return QRect(w->mapToGlobal(QPoint(0, 0)), w->size()); }

}  // namespace

void FontViewPanel::ChooseColor(bool background)
{
    CustomColorDialog dialog(background ? m_backColor : m_textColor, this);
    // A cancelled dialog changes no colour and saves no custom colours.
    if (dialog.exec() != QDialog::Accepted)
        return;
    const Color chosen = dialog.ResultColor();
    if (!m_bBigViewerOpen || !m_bigViewer) {
        (background ? m_backColor : m_textColor) = chosen;
        ApplyColors();
    } else {
        // The panel takes the big viewer's colours back when it closes.
        m_bigViewer->SetColors(&chosen, &chosen, background ? 2u : 1u);
    }
    // Runs after either branch, but only for an accepted dialog.
    SaveCustomColors();
}

BigViewerDialog* FontViewPanel::BigViewer() const { return m_bigViewer.data(); }

void FontViewPanel::OnTextColor() { ChooseColor(false); }

void FontViewPanel::OnBackColor() { ChooseColor(true); }

void FontViewPanel::ApplyColors()
{
    m_preview->SetColors(m_textColor, m_backColor);
    m_preview->repaint();
}

void FontViewPanel::OnAddFont()
{
    // Clears the stop flag that the progress dialog is given, so a stop requested during an
    // earlier scan does not end this one at once.
    g_bStopFontScan = 0;
    const QString dir = QFileDialog::getExistingDirectory(
        this, QStringLiteral("Add Directory..."), m_lastFontDir,
        QFileDialog::ShowDirsOnly | QFileDialog::DontUseNativeDialog);
    if (dir.isEmpty())
        return;
    AddFontsFrom(dir);
}

void FontViewPanel::AddFontsFrom(const QString& dir)
{
    // The scan below runs inside this call; the guard tells whether the panel still exists when it
    // returns.
    QPointer<FontViewPanel> self(this);
    auto* progress = new AddFontProgressDialog(&g_bStopFontScan, this);
    QWidget* mainWindow = window();
    mainWindow->hide();
    progress->show();
    m_lastFontDir = dir;
    // The list reports scan progress into the dialog's status line; it is unhooked before the
    // dialog is deleted so the list keeps no pointer into it.
    m_fontList->SetStatusWindow(progress->StatusLine());
    m_fontList->ScanFontDirectory(dir);
    if (!self)
        return;  // the program ended while the scan pumped its events
    m_fontList->EnumInstalledFonts();
    m_fontList->SetStatusWindow(nullptr);
    progress->hide();
    delete progress;
    mainWindow->show();
    mainWindow->activateWindow();
}

void FontViewPanel::OnPreview()
{
    if (m_bBigViewerOpen && m_bigViewer)
        CloseBigViewer();
    else
        OpenBigViewer();
}

void FontViewPanel::OpenBigViewer()
{
    // The dialog gets the address of m_bBigViewerOpen; m_bigViewer is a QPointer and turns null if
    // the dialog is destroyed, which is why OnPreview and the close path test it.
    m_bigViewer = new BigViewerDialog(&m_bBigViewerOpen, this);
    // A close the viewer asks for itself goes through the same transition as a close from the
    // panel.
    connect(m_bigViewer, &BigViewerDialog::closeRequested, this,
            &FontViewPanel::RunClosingTransition);
    m_bigViewer->SetColors(&m_textColor, &m_backColor, 3);
    m_bigViewer->setWindowTitle(QStringLiteral("Fontview - Preview Font"));
    m_bigViewer->Edit()->setPlainText(m_preview->toPlainText());
    // The outline animation from the preview's place to the viewer only runs while the panel is on
    // screen.
    if (isVisible())
        AnimateOutline(ScreenRect(m_preview), m_bigViewer->geometry(), 20);
    m_preview->hide();
    m_bigViewer->show();
    // Set before UpdatePreviewFont so the refresh sees the viewer as open.
    m_bBigViewerOpen = 1;
    UpdatePreviewFont();
}

void FontViewPanel::CloseBigViewer()
{
    // The transition runs first, while the dialog still exists, to take its text and colours back
    // before CloseByOwner.
    RunClosingTransition();
    if (m_bigViewer)
        m_bigViewer->CloseByOwner();
}

void FontViewPanel::RunClosingTransition()
{
    if (!m_bigViewer)
        return;
    m_preview->setPlainText(m_bigViewer->Edit()->toPlainText());
    if (isVisible())
        AnimateOutline(m_bigViewer->geometry(), ScreenRect(m_preview), 20);
    m_bigViewer->hide();
    m_preview->show();
    // The remembered big-viewer font is emptied, and the colours picked while the viewer was open
    // become the panel's.
    m_bigViewerFont = LogFont{};
    m_textColor = m_bigViewer->TextColor();
    m_backColor = m_bigViewer->BackColor();
    ApplyColors();
    m_bBigViewerOpen = 0;
    UpdatePreviewFont();
}
