#include "capture/ui/CaptureImageDialog.h"

#include "capture/core/CaptureCounters.h"
#include "capture/core/ImageRaster.h"
#include "capture/ui/CaptureImageView.h"
#include "capture/ui/CaptureMessage.h"
#include "capture/ui/JpegOptionDialog.h"
#include "controls/ui/AnimateOutline.h"
#include "controls/ui/DialogKeys.h"
#include "controls/ui/DialogStatusBar.h"
#include "controls/ui/ImageButton.h"
#include "controls/ui/ToolWindowList.h"
#include "image/ImageFormat.h"
#include "platform/Clipboard.h"
#include "platform/WindowSystem.h"
#include "res/Artwork.h"
#include "res/ArtworkIds.h"

#include <QDir>
#include <QFileDialog>
#include <QGuiApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMoveEvent>
#include <QScreen>
#include <QTimer>

namespace {

// Sized by their pictures.
constexpr ImageButtonPlace kButtons[] = {
    {CaptureImageDialog::ID_COPY, art::kImageCopy, {0, 1}},
    {CaptureImageDialog::ID_SAVE, art::kImageSave, {76, 1}},
    {CaptureImageDialog::ID_EXIT, art::kImageExit, {152, 1}},
    {CaptureImageDialog::ID_SMALL, art::kImageSmall, {228, 1}, "Small Zoom Window"},
};

constexpr char kSaveFailedText[] = "Fail to save.";

// Room round the picture in the client area: the pane's inset on both sides,
// the button row above and the status bar below.
constexpr QSize kClientExtra{6, 51};
// A window manager's frame round a window (borders and title bar), for
// fitting a window before its own frame is known.
constexpr QSize kGuessedFrame{10, 30};

}  // namespace

CaptureImageDialog::CaptureImageDialog(const QImage& source, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint),
      m_view(new CaptureImageView(this)),
      m_statusBar(new DialogStatusBar(this))
{
    CaptureCounters().OnConstruct();
    setAttribute(Qt::WA_DeleteOnClose);
    setSizeGripEnabled(false);
    m_statusBar->SetIndicators({0, 102});
    m_view->SetImage(source);
    CreateButtons();
    if (ToolWindowList* list = ToolWindowListOf(this))
        list->Add(this);
    setWindowIcon(LoadIconResource(CaptureCounters().SmallIconId()));
    PlaceWindow(m_view->ShownSize());
    setWindowTitle(TitleFor(CaptureCounters().CaptureNumber()));
    m_statusBar->SetPaneText(1, QStringLiteral("Images : %1 x %2 x %3")
                                    .arg(source.width())
                                    .arg(source.height())
                                    .arg(source.isNull() ? 0 : source.depth()));
}

CaptureImageDialog* CaptureImageDialog::Open(const QImage& source, QWidget* owner)
{
    auto* window = new CaptureImageDialog(source, owner);
    Windowing().Activate(*window);
    if (CaptureCounters().TooManyOpen()) {
        // Once the window manager has the window, so the warning stacks above it.
        const int others = CaptureCounters().OpenCount() - 1;
        QTimer::singleShot(0, window, [window, others] {
            ShowCaptureMessage(
                window,
                QStringLiteral(
                    "Captured image window are too much now.\nTotal captured image window: %1  ")
                    .arg(others),
                QStringLiteral("Capture Warnnong"), QMessageBox::Warning);
        });
    }
    return window;
}

CaptureImageDialog::~CaptureImageDialog()
{
    if (ToolWindowList* list = ToolWindowListOf(this))
        list->Remove(this);
    CaptureCounters().OnDestroy();
}

QString CaptureImageDialog::TitleFor(int captureNumber)
{
    return QStringLiteral("Snag images %1  ").arg(captureNumber);
}

void CaptureImageDialog::CreateButtons()
{
    m_buttons = ImageButtonTable(kButtons, this);
    connect(Button(ID_COPY), &QAbstractButton::clicked, this, &CaptureImageDialog::OnCopy);
    connect(Button(ID_SAVE), &QAbstractButton::clicked, this, &CaptureImageDialog::OnSave);
    connect(Button(ID_EXIT), &QAbstractButton::clicked, this, &CaptureImageDialog::OnExit);
    connect(Button(ID_SMALL), &QAbstractButton::clicked, this, &CaptureImageDialog::OnSmallWindow);
}

ImageButton* CaptureImageDialog::Button(int id) const { return m_buttons.Find(id); }

void CaptureImageDialog::PlaceWindow(QSize image)
{
    // The cascade runs down the primary monitor's work area, wherever that
    // monitor lies on the desktop.
    const QScreen* screen = QGuiApplication::primaryScreen();
    m_workArea = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    const QSize screenSize = screen ? screen->geometry().size() : QSize(1024, 768);
    m_offset = CaptureCounters().PlaceOffset(screenSize);
    move(m_workArea.topLeft() + QPoint(m_offset, m_offset));
    // Until the window manager has framed this window, the main window's
    // frame stands in for its own.
    QSize frame(kGuessedFrame);
    if (const QWidget* owner = parentWidget() ? parentWidget()->window() : nullptr;
        owner && owner->isVisible())
        frame = owner->frameGeometry().size() - owner->size();
    resize(FitInWorkArea(image + kClientExtra, frame));
    m_fitPending = true;
}

// A window larger than the room from its corner to the far edges of the work
// area would put its buttons or status bar off the screen: it takes the room
// there is, and the picture pans inside.
QSize CaptureImageDialog::FitInWorkArea(QSize client, QSize frame) const
{
    const QPoint corner = m_workArea.topLeft() + QPoint(m_offset, m_offset);
    const QSize room(m_workArea.right() + 1 - corner.x() - frame.width(),
                     m_workArea.bottom() + 1 - corner.y() - frame.height());
    return client.boundedTo(room).expandedTo(OuterToClient(kMinimumSize));
}

// Once the window manager has told its frame, the window is fitted again by
// the frame it really has.
void CaptureImageDialog::FitToFrame()
{
    const QSize frame = frameGeometry().size() - size();
    if (!m_fitPending || frame.isEmpty())
        return;
    m_fitPending = false;
    const QSize fitted = FitInWorkArea(size(), frame);
    if (fitted != size())
        resize(fitted);
}

void CaptureImageDialog::moveEvent(QMoveEvent* event)
{
    QDialog::moveEvent(event);
    if (isVisible())
        FitToFrame();
}

QSize CaptureImageDialog::OuterToClient(QSize outer) const
{
    const QSize frame = frameGeometry().size() - size();
    return (outer - frame).expandedTo(QSize(1, 1));
}

void CaptureImageDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    setMinimumSize(OuterToClient(kMinimumSize));
    FitToFrame();
}

void CaptureImageDialog::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    if (isVisible())
        FitToFrame();
    m_view->OnParentSize(width(), height());
    m_statusBar->Reposition(width(), height());
}

void CaptureImageDialog::keyPressEvent(QKeyEvent* event)
{
    if (SwallowEnterAndEsc(event))
        return;
    QDialog::keyPressEvent(event);
}

void CaptureImageDialog::OnCopy()
{
    if (!m_view->HasImage()) {
        ShowCaptureMessage(this, QStringLiteral("Can not found captured image."),
                           QStringLiteral("Fail copy"), QMessageBox::Information);
        return;
    }
    SetClipboardImage(m_view->Image());
    m_statusBar->SetPaneText(0, QStringLiteral("Copy to Clipboard Finished."));
}

void CaptureImageDialog::OnExit() { close(); }

void CaptureImageDialog::closeEvent(QCloseEvent* event) { event->accept(); }

void CaptureImageDialog::OnSmallWindow()
{
    showNormal();
    const QRect from = frameGeometry();
    const QRect to(from.topLeft(), kSmallSize);
    AnimateOutline(from, to, 20);
    resize(OuterToClient(kSmallSize));
}

void CaptureImageDialog::OnSave()
{
    if (!m_view->HasImage()) {
        ShowCaptureMessage(this, QStringLiteral("Found catured ddb image errors"),
                           QStringLiteral("Fail to save."), QMessageBox::Information);
        return;
    }
    // The file dialog may wander; the program's working folder stays put.
    const QString workingDir = QDir::currentPath();
    const QString path = AskSavePath();
    if (!path.isEmpty())
        SaveToFile(path);
    QDir::setCurrent(workingDir);
}

QString CaptureImageDialog::AskSavePath()
{
    if (m_choosePath)
        return m_choosePath();
    QFileDialog dialog(this, QString(), QString(), QString::fromStdString(SaveFileFilters()));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QStringLiteral("bmp"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    // The filter names carry their patterns already: Qt's own copy of them
    // would show each twice.
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

std::optional<SaveOptions> CaptureImageDialog::AskJpegOptions()
{
    if (m_chooseJpeg)
        return m_chooseJpeg();
    JpegOptionDialog options(this);
    if (options.exec() != QDialog::Accepted)
        return std::nullopt;
    return SaveOptions{options.Quality(), options.Coding() == 1};
}

bool CaptureImageDialog::SaveToFile(const QString& path)
{
    const ImageFormatEntry* format = FindImageFormat(FileExtension(LocalPath(path)));
    if (!format) {
        m_statusBar->SetPaneText(0, QString::fromLatin1(kSaveFailedText));
        ShowCaptureMessage(this, QString::fromLatin1(kUnknownImageFormat),
                           QStringLiteral("Error for Image"), QMessageBox::Information);
        return false;
    }
    SaveOptions save;
    if (format->format == ImageFormat::Jpeg) {
        const auto chosen = AskJpegOptions();
        if (!chosen)
            return false;
        save = *chosen;
    }
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    const ImageSaveResult result = SaveQImage(m_view->Image(), path, save);
    QGuiApplication::restoreOverrideCursor();
    if (!result) {
        // Said plainly, here and in the status bar, where an earlier save's
        // path would otherwise read as if this one had worked.
        m_statusBar->SetPaneText(0, QString::fromLatin1(kSaveFailedText));
        ShowCaptureMessage(this, QStringLiteral("Fail to save.\n%1").arg(result.reason),
                           QStringLiteral("Fail to save."), QMessageBox::Warning);
        return false;
    }
    if (format->format != ImageFormat::Bmp)
        m_statusBar->SetPaneText(0, path);
    return true;
}
