/*
 * Builds the fixed-size snapshot window, fills its list from the snapshot file at m_path, and runs
 * Save and Restore through the hook library. Start installs the hook in the desktop's process and
 * starts a ten-second give-up timer. The port's READY message hands the path and command over, and
 * DONE reloads the file and reports. The buttons stay disabled from Start until BackToIdle.
 * Messages go to the shared sink, a message box, or wait in m_untold until the window is shown.
 */
#include "snapshot/ui/DeskIconDialog.h"

#include "controls/ui/AnimateOutline.h"
#include "controls/ui/DialogFont.h"
#include "controls/ui/DialogKeys.h"
#include "controls/ui/ToolWindowList.h"
#include "platform/DeskHookPort.h"
#include "res/Artwork.h"
#include "res/ArtworkIds.h"
#include "settings/DataDirectory.h"
#include "platform/DeskHookProtocol.h"
#include "snapshot/core/SnapshotText.h"
#include "snapshot/ui/DeskHookLibrary.h"
#include "snapshot/ui/IconListCtrl.h"

#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>

#include <cstring>
#include <utility>

namespace {

// Dialog 197 in pixels (dialog units x 3/2 across, x 13/8 down).
constexpr int Across(int dlu) { return dlu * 3 / 2; }
// Integer division rounds down: Down(175) is 2275 / 8 = 284 and Across(171) is 256.
constexpr int Down(int dlu) { return dlu * 13 / 8; }
constexpr QSize kWindowSize(Across(171), Down(175));

struct ControlPlace {
    int id;
    int left, top, width, height;  // dialog units
};
constexpr ControlPlace kControls[] = {
    {1028, 2, 4, 45, 15},     // Save
    {1071, 51, 4, 45, 15},    // Restore
    {1074, 107, 8, 60, 8},    // icon count line
    {1072, 2, 24, 167, 133},  // icon list
    {1076, 2, 159, 167, 14},  // date line
};

QRect PlaceOf(int id)
{
    for (const ControlPlace& c : kControls)
        if (c.id == id)
            return {Across(c.left), Down(c.top), Across(c.width), Down(c.height)};
    // An id not in kControls gives an empty rectangle.
    return {};
}

constexpr auto kGiveUpAfter = std::chrono::seconds(10);
constexpr std::uint8_t kOutlineSteps = 20;

std::function<void(const QString&)>& MessageSink()
{
    // One sink for every dialog in the process, set by SetMessageSink.
    static std::function<void(const QString&)> sink;
    return sink;
}

}  // namespace

DeskIconDialog::DeskIconDialog(int* openFlag, QWidget* owner, const QRect& buttonRect)
    : QDialog(owner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                         Qt::WindowCloseButtonHint),
      m_openFlag(openFlag),
      m_buttonRect(buttonRect),
      m_port(new DeskHookPort(this)),
      m_restore(new QPushButton(QStringLiteral("Restore"), this)),
      m_save(new QPushButton(QStringLiteral("Save"), this)),
      m_count(new QLabel(QString::fromLatin1(kIconCountEmpty), this)),
      m_list(new IconListView(this)),
      m_date(new QLabel(QString::fromLatin1(kDateLineEmpty), this))
{
    // Closing destroys the window, and its destructor clears the owner's open flag.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QString::fromLatin1(kDeskIconCaption));
    setFont(DialogFont());
    setFixedSize(kWindowSize);
    m_save->setGeometry(PlaceOf(1028));
    m_restore->setGeometry(PlaceOf(1071));
    m_count->setGeometry(PlaceOf(1074));
    m_list->setGeometry(PlaceOf(1072));
    m_date->setGeometry(PlaceOf(1076));
    m_date->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_save->setAutoDefault(false);
    m_restore->setAutoDefault(false);
    // LoadSnapshot enables Restore once the list has rows.
    m_restore->setEnabled(false);
    connect(m_save, &QPushButton::clicked, this, &DeskIconDialog::OnSave);
    connect(m_restore, &QPushButton::clicked, this, &DeskIconDialog::OnRestore);
    connect(m_port, &DeskHookPort::messageArrived, this,
            [this](unsigned int message, unsigned long w, long l) {
                // Other port messages are ignored.
                if (message == WM_DESKHOOK_READY)
                    OnDeskHookReady(w);
                else if (message == WM_DESKHOOK_DONE)
                    OnDeskHookDone(w, l);
            });
    m_giveUp.setSingleShot(true);
    m_giveUp.setInterval(kGiveUpAfter);
    connect(&m_giveUp, &QTimer::timeout, this, &DeskIconDialog::GiveUp);

    if (ToolWindowList* list = ToolWindowListOf(this))
        list->Add(this);
    const QIcon icon = LoadIconResource(art::kDeskIconsIcon);
    if (!icon.isNull())
        setWindowIcon(icon);
    // Centred on the owner's screen; without an owner the position is left as it is.
    if (const QScreen* screen = owner ? owner->screen() : nullptr)
        move(screen->geometry().center() - rect().center());

    // m_path starts zero-filled, so a first byte of '\0' is the "no path" state that LoadSnapshot
    // and Start check.
    const QByteArray directory = QFile::encodeName(GetDataDirectory());
    // A path that does not fit the buffer stays empty: nothing is read or written.
    if (const auto path = SnapshotPathIn(directory.toStdString()))
        std::memcpy(m_path.data(), path->c_str(), path->size() + 1);
    LoadSnapshot();
}

DeskIconDialog::~DeskIconDialog()
{
    // An active timer means a command is still pending, so the hook is removed before the window
    // goes.
    if (m_giveUp.isActive())
        DeskHookLibrary::UnInstallHook();
    if (ToolWindowList* list = ToolWindowListOf(this))
        list->Remove(this);
    if (m_openFlag)
        *m_openFlag = 0;
}

void DeskIconDialog::SetMessageSink(std::function<void(const QString&)> sink)
{
    MessageSink() = std::move(sink);
}

void DeskIconDialog::Tell(const QString& text)
{
    // A sink takes precedence; without one, text told while hidden is queued for showEvent, else a
    // non-modal box deletes itself when closed.
    if (MessageSink()) {
        MessageSink()(text);
        return;
    }
    if (!isVisible()) {
        m_untold << text;
        return;
    }
    auto* box = new QMessageBox(QMessageBox::Information, QString::fromLatin1(kDeskIconCaption),
                                text, QMessageBox::Ok, this);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}

void DeskIconDialog::LoadSnapshot()
{
    if (m_path[0] != '\0') {
        const QString path = SnapshotPath();
        const DeskIconSnapshot snapshot = ReadDeskIconFile(m_path.data());
        // The date is shown for every status but Missing, a damaged file included.
        if (snapshot.status != DeskIconReadStatus::Missing) {
            const QFileInfo info(path);
            if (info.exists())
                m_date->setText(FormatMadeDate(info.lastModified()));
        }
        if (snapshot.status == DeskIconReadStatus::Ok) {
            // The list is replaced only on Ok; a damaged file keeps the earlier rows, and statuses
            // other than Ok and Damaged change nothing and tell nothing.
            m_list->DeleteAllItems();
            for (const DeskIconRecord& icon : snapshot.records) {
                const int row =
                    m_list->InsertItem(m_list->GetItemCount(), QString::fromUtf8(icon.name));
                m_list->SetItemText(row, 1, FormatIconPosition(icon.x, icon.y));
            }
            m_count->setText(FormatIconCount(static_cast<int>(snapshot.records.size())));
        } else if (snapshot.status == DeskIconReadStatus::Damaged) {
            Tell(QStringLiteral("%1\n%2").arg(QString::fromStdString(snapshot.problem), path));
        }
    }
    // With no path, only this runs, so Restore follows whatever the list already holds.
    m_restore->setEnabled(m_list->GetItemCount() > 0);
}

void DeskIconDialog::OnSave() { Start(DESKHOOK_SAVE); }
void DeskIconDialog::OnRestore() { Start(DESKHOOK_RESTORE); }

void DeskIconDialog::Start(std::uint16_t command)
{
    if (m_path[0] == '\0') {
        Tell(PathTooLongMessage());
        return;
    }
    // Both buttons stay disabled until BackToIdle.
    m_save->setEnabled(false);
    m_restore->setEnabled(false);
    m_command = command;
    m_handedOver = false;
    const DesktopWindow desktop = m_port->FindDesktop();
    m_desktopWindow = desktop.window;
    // A save first creates the folder of the snapshot path.
    if (command == DESKHOOK_SAVE)
        QDir().mkpath(QFileInfo(SnapshotPath()).absolutePath());
    // Its result is not checked; the checks below decide.
    DeskHookLibrary::InitDeskHook(m_port->Window(), m_desktopWindow);
    // Any failure to reach the desktop returns to idle at once.
    if (!m_port->IsOpen() || desktop.window == 0 || !DeskHookLibrary::InstallHook(desktop.pid)) {
        BackToIdle();
        Tell(NoDesktopMessage());
        return;
    }
    unsigned long hook = 0;
    DeskHookKey key{};
    // If no channel is taken, nothing is expected, yet the timer still runs, so GiveUp follows
    // unless a message arrives.
    if (DeskHookLibrary::TakeDeskHookChannel(&hook, key.data(), key.size()))
        m_port->Expect(hook, key);
    m_giveUp.start();
}

int DeskIconDialog::OnDeskHookReady(unsigned long wParam)
{
    // Only the hook window this process started is told the path: a window
    // found by its title could be any client's.
    if (wParam == 1 && m_port->HandOver(m_path.data(), kSnapshotPathSize, m_command))
        m_handedOver = true;
    // The hook is removed on every READY, handed over or not.
    DeskHookLibrary::UnInstallHook();
    // The hook window carries the command out on its own time; the buttons
    // come back with its WM_DESKHOOK_DONE, or when it is given up.
    if (!m_handedOver)
        BackToIdle();
    return 1;
}

int DeskIconDialog::OnDeskHookDone(unsigned long wParam, long lParam)
{
    // A zero wParam is ignored, and the result is 0.
    if (wParam == 0)
        return 0;
    LoadSnapshot();
    const QString note = m_port->TakeNote();
    // When READY did not hand over, BackToIdle already ran there.
    if (m_handedOver)
        BackToIdle();
    // A note is shown even on success; a failure without a note gets the generic text.
    if (lParam != kDeskHookOk || !note.isEmpty())
        Tell(note.isEmpty() ? QStringLiteral("The desktop could not carry the command out.")
                            : note);
    return 1;
}

void DeskIconDialog::BackToIdle()
{
    m_giveUp.stop();
    m_handedOver = false;
    m_save->setEnabled(true);
    m_restore->setEnabled(true);
}

void DeskIconDialog::GiveUp()
{
    // The hook is removed before idling, as on READY.
    DeskHookLibrary::UnInstallHook();
    BackToIdle();
    Tell(NoAnswerMessage());
}

void DeskIconDialog::keyPressEvent(QKeyEvent* event)
{
    if (SwallowEnterAndEsc(event))
        return;
    QDialog::keyPressEvent(event);
}

void DeskIconDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Spontaneous shows from the window system are skipped, and so is an empty queue.
    if (event->spontaneous() || m_untold.isEmpty())
        return;
    // After the window manager has taken this window, so the box is stacked
    // above it as its owner's.
    QTimer::singleShot(0, this, [this] {
        // exchange empties the queue first; the window is now visible, so Tell opens boxes instead
        // of queueing again.
        for (const QString& text : std::exchange(m_untold, {}))
            Tell(text);
    });
}

void DeskIconDialog::closeEvent(QCloseEvent* event)
{
    // A set animation takes precedence over the plain outline, which needs a button rectangle; a
    // hidden window plays neither.
    if (m_animate && isVisible())
        m_animate(false, frameGeometry());
    else if (!m_buttonRect.isNull() && isVisible())
        AnimateOutline(frameGeometry(), m_buttonRect, kOutlineSteps);
    QDialog::closeEvent(event);
}
